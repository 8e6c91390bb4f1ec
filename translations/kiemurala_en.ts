<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fi">
<context>
    <name>ChooserDialog</name>
    <message>
        <source>&amp;Katso paras peli</source>
        <translation>&amp;Watch the best game</translation>
    </message>
    <message>
        <source>&amp;Tallenna paras peli...</source>
        <translation>&amp;Save the best game...</translation>
    </message>
    <message>
        <source>Kentät</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>Valitse kenttä nuolinäppäimillä ja lataa se Enterillä tai kaksoisnapsautuksella. Esc sulkee valitsimen.</source>
        <translation>Choose a field with the arrow keys and load it with Enter or a double click. Esc closes the chooser.</translation>
    </message>
</context>
<context>
    <name>ChooserFace</name>
    <message>
        <source>Helpot</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Keskitasoiset</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Vaikeat</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>&amp;Kentät...</source>
        <translation>&amp;Fields...</translation>
    </message>
    <message>
        <source>Valitse kenttä kuvien joukosta.</source>
        <translation>Choose a field from its picture.</translation>
    </message>
    <message>
        <source>Omat kentät</source>
        <translation>My fields</translation>
    </message>
    <message>
        <source>Tiedostoa ei voi ladata:</source>
        <translation>The file cannot be loaded:</translation>
    </message>
    <message>
        <source>Voittoon %1, %2 ms</source>
        <translation>Win at %1, %2 ms</translation>
    </message>
    <message>
        <source>Voitettavissa</source>
        <translation>Can be won</translation>
    </message>
    <message>
        <source>Ei voitettavissa</source>
        <translation>Cannot be won</translation>
    </message>
    <message>
        <source>Paras: %1 tikkiä</source>
        <translation>Best: %1 ticks</translation>
    </message>
    <message>
        <source>  ✔ voitettu</source>
        <translation>  ✔ won</translation>
    </message>
    <message>
        <source>★ Lyhin mahdollinen: %1</source>
        <translation>★ Shortest possible: %1</translation>
    </message>
    <message>
        <source>Lyhin mahdollinen: %1</source>
        <translation>Shortest possible: %1</translation>
    </message>
    <message>
        <source>Lyhin löydetty: %1</source>
        <translation>Shortest found: %1</translation>
    </message>
    <message>
        <source>Ratkaisija: ei voitettavissa</source>
        <translation>Solver: cannot be won</translation>
    </message>
    <message>
        <source>Lyhin: ratkaisematta</source>
        <translation>Shortest: undecided</translation>
    </message>
    <message>
        <source>Lyhintä etsitään…</source>
        <translation>Looking for the shortest…</translation>
    </message>
</context>
<context>
    <name>CoachFace</name>
    <message>
        <source>Voitettavissa</source>
        <translation>Can still be won</translation>
    </message>
    <message>
        <source>Ei enää voitettavissa</source>
        <translation>Can no longer be won</translation>
    </message>
    <message>
        <source>Etsitään vihjettä…</source>
        <translation>Looking for a hint…</translation>
    </message>
    <message>
        <source>Vihjettä ei löytynyt.</source>
        <translation>No hint was found.</translation>
    </message>
    <message>
        <source>Vihje: seuraa merkkejä.</source>
        <translation>Hint: follow the marks.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>EI VOI VOITTAA: </source>
        <translation>CANNOT BE WON: </translation>
    </message>
    <message>
        <source>varoitus: </source>
        <translation>warning: </translation>
    </message>
    <message>
        <source>: anna vähintään yksi kenttätiedosto.</source>
        <translation>: give at least one field file.</translation>
    </message>
    <message>
        <source>Kiemurala: matopeli, jossa on oma kenttäeditori.
Ilman argumentteja peli alkaa aloituskentästä; annettu kenttätiedosto ladataan alkuun.
Kenttäkoodi (KMU1-...) käy kaikkialla, missä kenttätiedostokin: kiemurala KOODI avaa sen kentän.</source>
        <translation>Kiemurala: a worm game with its own field editor.
Without arguments the game starts on the starting field; a field file given is loaded at the start.
A field code (KMU1-...) works wherever a field file does: kiemurala CODE opens its field.</translation>
    </message>
    <message>
        <source>Näyttää nämä ohjeet ja lopettaa.</source>
        <translation>Shows this help and quits.</translation>
    </message>
    <message>
        <source>Näyttää pelin version ja lopettaa.</source>
        <translation>Shows the game&apos;s version and quits.</translation>
    </message>
    <message>
        <source>Tarkistaa annetut kenttätiedostot (--check KENTTÄ.kmu...) ikkunaa avaamatta: voiko ne voittaa, ja mitä kannattaa korjata.</source>
        <translation>Checks the field files given (--check FIELD.kmu...) without opening the window: whether they can be won, and what is worth fixing.</translation>
    </message>
    <message>
        <source>Tulostaa annettujen kenttätiedostojen kenttäkoodit (--code KENTTÄ.kmu...), kunkin omalle rivilleen, ikkunaa avaamatta.</source>
        <translation>Prints the field codes of the field files given (--code FIELD.kmu...), each on its own line, without opening the window.</translation>
    </message>
    <message>
        <source>Suurentaa koko ikkunan N-kertaiseksi (N = 1–%1, oletus 1); kuvat pysyvät terävinä.</source>
        <translation>Enlarges the whole window N times (N = 1–%1, default 1); the pictures stay sharp.</translation>
    </message>
    <message>
        <source>Ratkaisee annetut kenttätiedostot (--solve KENTTÄ.kmu...) ikkunaa avaamatta: voittava reitti, todistus siitä, ettei kenttää voi voittaa, tai ratkaisematta, jos aika loppuu.</source>
        <translation>Solves the field files given (--solve FIELD.kmu...) without opening the window: a winning route, a proof that the field cannot be won, or unsolved if the time runs out.</translation>
    </message>
    <message>
        <source>Tallentaa --solve-valitsimen löytämän voittavan reitin toistoksi (--solve KENTTÄ.kmu --replay TOISTO.kmr), jossa on mukana kenttä.</source>
        <translation>Saves the winning route that --solve finds as a replay (--solve FIELD.kmu --replay REPLAY.kmr), with the field in it.</translation>
    </message>
    <message>
        <source>TOISTO</source>
        <translation>REPLAY</translation>
    </message>
    <message>
        <source>Avaa ikkunan ja näyttää toiston esittelynä (--watch TOISTO.kmr); Esc lopettaa sen.</source>
        <translation>Opens the window and shows a replay as a demonstration (--watch REPLAY.kmr); Esc ends it.</translation>
    </message>
    <message>
        <source>Aikaraja sekunteina kullekin kentälle --solve-valitsimen kanssa (oletus 10).</source>
        <translation>The time limit in seconds for each field with --solve (default 10).</translation>
    </message>
    <message>
        <source>SEK</source>
        <translation>SEC</translation>
    </message>
    <message>
        <source>Luo uuden kentän siemenestä N (--generate N [--grade TASO] UUSI.kmu), ikkunaa avaamatta; ratkaisija on voittanut sen. Sama siemen ja taso antavat aina saman kentän.</source>
        <translation>Makes a new field from the seed N (--generate N [--grade GRADE] NEW.kmu) without opening the window; the solver has won it. The same seed and grade always give the same field.</translation>
    </message>
    <message>
        <source>Luotavan kentän vaikeustaso --generate-valitsimen kanssa: helppo, keskitaso tai vaikea (oletus keskitaso).</source>
        <translation>The grade of the field made with --generate: helppo (easy), keskitaso (medium) or vaikea (hard) (default keskitaso).</translation>
    </message>
    <message>
        <source>TASO</source>
        <translation>GRADE</translation>
    </message>
    <message>
        <source>KENTTÄ.kmu</source>
        <translation>FIELD.kmu</translation>
    </message>
    <message>
        <source>Kenttä, joka ladataan alkuun.</source>
        <translation>A field to load at the start.</translation>
    </message>
    <message>
        <source>[KENTTÄ.kmu]</source>
        <translation>[FIELD.kmu]</translation>
    </message>
    <message>
        <source>kiemurala: %1
Ohjeet: kiemurala --help
</source>
        <translation>kiemurala: %1
Help: kiemurala --help
</translation>
    </message>
    <message>
        <source>--solve tarvitsee ainakin yhden kenttätiedoston</source>
        <translation>--solve needs at least one field file</translation>
    </message>
    <message>
        <source>--time-limit: &quot;%1&quot; ei ole positiivinen sekuntimäärä</source>
        <translation>--time-limit: &quot;%1&quot; is not a positive number of seconds</translation>
    </message>
    <message>
        <source>--replay käy vain yhden kentän kanssa (annettiin %1)</source>
        <translation>--replay goes with one field only (%1 given)</translation>
    </message>
    <message>
        <source>--generate: &quot;%1&quot; ei ole siemen (kokonaisluku 0–18446744073709551615)</source>
        <translation>--generate: &quot;%1&quot; is not a seed (a whole number 0–18446744073709551615)</translation>
    </message>
    <message>
        <source>--grade: &quot;%1&quot; ei ole taso (helppo, keskitaso tai vaikea)</source>
        <translation>--grade: &quot;%1&quot; is not a grade (helppo, keskitaso or vaikea)</translation>
    </message>
    <message>
        <source>--generate tarvitsee yhden tiedoston, johon kenttä kirjoitetaan (annettiin %1)</source>
        <translation>--generate needs one file to write the field to (%1 given)</translation>
    </message>
    <message>
        <source>tuntematon valitsin %1%2</source>
        <translation>unknown option %1%2</translation>
    </message>
    <message>
        <source>--zoom tarvitsee kokonaisluvun 1–%1 (annettiin &quot;%2&quot;)</source>
        <translation>--zoom needs a whole number 1–%1 (&quot;%2&quot; given)</translation>
    </message>
    <message>
        <source>--check ja --solve eivät käy yhdessä</source>
        <translation>--check and --solve do not go together</translation>
    </message>
    <message>
        <source>--code ei käy yhdessä valitsimien --check, --solve ja --generate kanssa</source>
        <translation>--code does not go together with --check, --solve and --generate</translation>
    </message>
    <message>
        <source>--watch ei käy yhdessä valitsimien --check, --solve, --generate ja --code kanssa</source>
        <translation>--watch does not go together with --check, --solve, --generate and --code</translation>
    </message>
    <message>
        <source>--generate ei käy yhdessä valitsimien --check ja --solve kanssa</source>
        <translation>--generate does not go together with --check and --solve</translation>
    </message>
    <message>
        <source>--grade käy vain --generate-valitsimen kanssa</source>
        <translation>--grade goes with --generate only</translation>
    </message>
    <message>
        <source>--time-limit käy vain --solve-valitsimen kanssa</source>
        <translation>--time-limit goes with --solve only</translation>
    </message>
    <message>
        <source>--replay käy vain --solve-valitsimen kanssa</source>
        <translation>--replay goes with --solve only</translation>
    </message>
    <message>
        <source>--check tarvitsee ainakin yhden kenttätiedoston</source>
        <translation>--check needs at least one field file</translation>
    </message>
    <message>
        <source>--watch ei käy yhdessä kenttätiedoston kanssa</source>
        <translation>--watch does not go together with a field file</translation>
    </message>
    <message>
        <source>anna enintään yksi kenttätiedosto (annettiin %1)</source>
        <translation>give at most one field file (%1 given)</translation>
    </message>
    <message>
        <source>: voittavaa reittiä ei löytynyt, joten toistoa ei kirjoitettu.</source>
        <translation>: no winning route was found, so no replay was written.</translation>
    </message>
</context>
<context>
    <name>DemoFace</name>
    <message>
        <source>Kiemurala – esittely. Lopeta painamalla Esc.</source>
        <translation>Kiemurala – demonstration. Press Esc to stop.</translation>
    </message>
</context>
<context>
    <name>DesignedControls</name>
    <message>
        <source>Voittoon tarvittava madon pituus:</source>
        <translation>Worm&apos;s length needed to win:</translation>
    </message>
    <message>
        <source>Kuinka pitkä madon on oltava, että peli voitetaan (Huomaa, että madon aloituspituus on 3)</source>
        <translation>How long the worm must be to win the game (Note that the worm starts 3 long)</translation>
    </message>
    <message>
        <source>Madon nopeus (millisekunteja):</source>
        <translation>Worm&apos;s speed (milliseconds):</translation>
    </message>
    <message>
        <source>Kuinka nopeasti mato liikkuu yhden pykälän (1000 ms = 1 s)</source>
        <translation>How fast the worm moves one step (1000 ms = 1 s)</translation>
    </message>
    <message>
        <source>&amp;Valmis!</source>
        <translation>&amp;Ready!</translation>
    </message>
    <message>
        <source>&amp;Tyhjennä</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>Tyhjentää koko kentän.</source>
        <translation>Clears the whole field.</translation>
    </message>
    <message>
        <source>Äänet</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>T&amp;allenna...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Lataa...</source>
        <translation>&amp;Load...</translation>
    </message>
</context>
<context>
    <name>FieldFilesFace</name>
    <message>
        <source>Kiemuralan tallennusmuoto (*.kmu)</source>
        <translation>Kiemurala field (*.kmu)</translation>
    </message>
    <message>
        <source>Kiemuralan tallenusmuoto (*.kmu)</source>
        <translation>Kiemurala field (*.kmu)</translation>
    </message>
</context>
<context>
    <name>FindingsPanel</name>
    <message>
        <source>KENTTÄÄ EI VOI VOITTAA</source>
        <translation>THE FIELD CANNOT BE WON</translation>
    </message>
    <message>
        <source>Ei voi voittaa: %1</source>
        <translation>Cannot be won: %1</translation>
    </message>
    <message>
        <source>Varoitus: %1</source>
        <translation>Warning: %1</translation>
    </message>
</context>
<context>
    <name>FirstStepsLine</name>
    <message>
        <source>Ohjaa: 8, 2, 4, 6 tai nuolet · Ammu: 0 · Aloita: Valmis! · Tauko: P</source>
        <translation>Steer: 8, 2, 4, 6 or arrows · Shoot: 0 · Start: Ready! · Pause: P</translation>
    </message>
</context>
<context>
    <name>GeneratorFace</name>
    <message>
        <source>siemen %1, %2</source>
        <translation>seed %1, %2</translation>
    </message>
    <message>
        <source>Luodaan uutta kenttää (%1)…</source>
        <translation>Making a new field (%1)…</translation>
    </message>
    <message>
        <source>Uusi kenttä: %1</source>
        <translation>New field: %1</translation>
    </message>
</context>
<context>
    <name>HistoryFace</name>
    <message>
        <source>Kumoa: Ctrl+Z</source>
        <translation>Undo: Ctrl+Z</translation>
    </message>
    <message>
        <source>Tee uudelleen: Ctrl+Y</source>
        <translation>Redo: Ctrl+Y</translation>
    </message>
</context>
<context>
    <name>ManualFace</name>
    <message>
        <source>Käyttöohjetta ei voi näyttää: tiedostoa %1 ei löydy</source>
        <translation>The manual cannot be shown: there is no file %1</translation>
    </message>
    <message>
        <source>Käyttöohjetta ei voi näyttää: tiedostoa %1 ei voi lukea</source>
        <translation>The manual cannot be shown: the file %1 cannot be read</translation>
    </message>
</context>
<context>
    <name>ManualWindow</name>
    <message>
        <source>Kiemurala – käyttöohje</source>
        <translation>Kiemurala – manual</translation>
    </message>
</context>
<context>
    <name>Palette</name>
    <message>
        <source>Omena</source>
        <translation>Apple</translation>
    </message>
    <message>
        <source>Ukko</source>
        <translation>Man</translation>
    </message>
    <message>
        <source>Tiili</source>
        <translation>Brick</translation>
    </message>
    <message>
        <source>Palikka</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Karkki</source>
        <translation>Candy</translation>
    </message>
</context>
<context>
    <name>PauseFace</name>
    <message>
        <source>Kiemurala – peli on tauolla. Jatka painamalla P.</source>
        <translation>Kiemurala – the game is paused. Press P to go on.</translation>
    </message>
</context>
<context>
    <name>PauseSign</name>
    <message>
        <source>Tauko</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Jatka painamalla P</source>
        <translation>Press P to go on</translation>
    </message>
</context>
<context>
    <name>RecordsText</name>
    <message>
        <source>%1 eli %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>tikki</source>
        <translation>tick</translation>
    </message>
    <message>
        <source>tikkiä</source>
        <translation>ticks</translation>
    </message>
    <message>
        <source>%1,%2 s</source>
        <translation>%1.%2 s</translation>
    </message>
    <message>
        <source>%1 min %2</source>
        <translation>%1 min %2</translation>
    </message>
    <message>
        <source>d.M.yyyy</source>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>Tällä kentällä %1, %2</source>
        <translation>On this field %1, %2</translation>
    </message>
    <message>
        <source>peli</source>
        <translation>game</translation>
    </message>
    <message>
        <source>peliä</source>
        <translation>games</translation>
    </message>
    <message>
        <source>voitto</source>
        <translation>win</translation>
    </message>
    <message>
        <source>voittoa</source>
        <translation>wins</translation>
    </message>
    <message>
        <source>Paras: %1 (%2)</source>
        <translation>Best: %1 (%2)</translation>
    </message>
    <message>
        <source>Ennätys: %1</source>
        <translation>Record: %1</translation>
    </message>
    <message>
        <source>Uusi ennätys: %1 (ennen %2)</source>
        <translation>New record: %1 (before %2)</translation>
    </message>
    <message>
        <source>Uusi ennätys: %1</source>
        <translation>New record: %1</translation>
    </message>
    <message>
        <source>Pelejä ei voi tallentaa: levy on täynnä tai kirjoitussuojattu.</source>
        <translation>Games cannot be saved: the disk is full or write-protected.</translation>
    </message>
    <message>
        <source>Pelien tietokanta oli vioittunut; se siirrettiin nimelle %1.</source>
        <translation>The games database was damaged; it was moved to the name %1.</translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä: lyhyemmin ei voi voittaa!</source>
        <translation>
            <numerusform>You won in %n tick: no win is shorter!</numerusform>
            <numerusform>You won in %n ticks: no win is shorter!</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä; lyhin mahdollinen on %1.</source>
        <translation>
            <numerusform>You won in %n tick; the shortest possible is %1.</numerusform>
            <numerusform>You won in %n ticks; the shortest possible is %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä, lyhyemmin kuin ratkaisijan lyhin löydetty reitti (%1).</source>
        <translation>
            <numerusform>You won in %n tick, shorter than the shortest route the solver found (%1).</numerusform>
            <numerusform>You won in %n ticks, shorter than the shortest route the solver found (%1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä, yhtä lyhyesti kuin ratkaisijan lyhin löydetty reitti.</source>
        <translation>
            <numerusform>You won in %n tick, as short as the shortest route the solver found.</numerusform>
            <numerusform>You won in %n ticks, as short as the shortest route the solver found.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä; ratkaisijan lyhin löydetty reitti on %1, lyhintä mahdollista ei tiedetä.</source>
        <translation>
            <numerusform>You won in %n tick; the shortest route the solver found is %1, the shortest possible is not known.</numerusform>
            <numerusform>You won in %n ticks; the shortest route the solver found is %1, the shortest possible is not known.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä; ratkaisija etsii lyhintä mahdollista…</source>
        <translation>
            <numerusform>You won in %n tick; the solver is looking for the shortest possible…</numerusform>
            <numerusform>You won in %n ticks; the solver is looking for the shortest possible…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Voitit %n tikissä; lyhintä mahdollista ei tiedetä.</source>
        <translation>
            <numerusform>You won in %n tick; the shortest possible is not known.</numerusform>
            <numerusform>You won in %n ticks; the shortest possible is not known.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReplayFace</name>
    <message>
        <source>Kiemuralan toisto (*.kmr)</source>
        <translation>Kiemurala replay (*.kmr)</translation>
    </message>
</context>
<context>
    <name>Rules</name>
    <message>
        <source>KUOLEMA: Osuit pelialueen reunaan</source>
        <translation>DEATH: You hit the edge of the field</translation>
    </message>
    <message>
        <source>KUOLEMA: Osuit omaan häntääsi</source>
        <translation>DEATH: You hit your own tail</translation>
    </message>
    <message>
        <source>KUOLEMA: Osuit tiileen</source>
        <translation>DEATH: You hit a block</translation>
    </message>
    <message>
        <source>KUOLEMA: Osuit ukkoon</source>
        <translation>DEATH: You hit a man</translation>
    </message>
    <message>
        <source>KUOLEMA: Osuit rikkoutuvaan tiileen</source>
        <translation>DEATH: You hit a breakable brick</translation>
    </message>
    <message>
        <source>Hienoa! Voitit!</source>
        <translation>Great! You won!</translation>
    </message>
    <message>
        <source>Valitse Retry, jos haluat avata jonkin tallennetun kentän.<byte value="xd"/>Valitse Cancel, jos haluat poistua ohjelmasta.</source>
        <translation>Choose Retry to open a saved field.<byte value="xd"/>Choose Cancel to quit the program.</translation>
    </message>
    <message>
        <source>Oletko varma, että haluat poistaa KAIKKI objektit?</source>
        <translation>Are you sure you want to remove ALL objects?</translation>
    </message>
    <message>
        <source>Heti madon pään edessä on omena.</source>
        <translation>Right in front of the worm&apos;s head is an apple.</translation>
    </message>
    <message>
        <source>Heti madon pään edessä on palikka.</source>
        <translation>Right in front of the worm&apos;s head is a block.</translation>
    </message>
    <message>
        <source>Heti madon pään edessä on tiili.</source>
        <translation>Right in front of the worm&apos;s head is a brick.</translation>
    </message>
    <message>
        <source>Heti madon pään edessä on ukko.</source>
        <translation>Right in front of the worm&apos;s head is a man.</translation>
    </message>
    <message>
        <source>Heti madon pään edessä on karkki.</source>
        <translation>Right in front of the worm&apos;s head is a candy.</translation>
    </message>
    <message>
        <source>Kentällä ei ole matoa.</source>
        <translation>The field has no worm.</translation>
    </message>
    <message>
        <source>Madon nopeus %1 ei ole luku: mato ei liiku lainkaan.</source>
        <translation>The worm&apos;s speed %1 is not a number: the worm does not move at all.</translation>
    </message>
    <message>
        <source>Madon nopeus on %1 ms: mato ei liiku lainkaan.</source>
        <translation>The worm&apos;s speed is %1 ms: the worm does not move at all.</translation>
    </message>
    <message>
        <source>Voittoon tarvittava pituus %1 ei ole luku: se luetaan nollaksi, ja mato on alussa jo 3 pitkä.</source>
        <translation>The length needed to win, %1, is not a number: it reads as zero, and the worm is 3 long already at the start.</translation>
    </message>
    <message>
        <source>Voittoon tarvittava pituus %1 on alle 3: mato on alussa jo 3 pitkä.</source>
        <translation>The length needed to win, %1, is below 3: the worm is 3 long already at the start.</translation>
    </message>
    <message>
        <source>Voittoon tarvitaan pituus %1, mutta mato voi kasvaa vain pituuteen %2.</source>
        <translation>Winning needs the length %1, but the worm can grow only to the length %2.</translation>
    </message>
    <message>
        <source>Voittoon tarvittava pituus on 3: peli voitetaan heti ensimmäisellä askeleella.</source>
        <translation>The length needed to win is 3: the game is won at once on the first step.</translation>
    </message>
    <message>
        <source>Omenoita, joihin mato ei pääse: %1</source>
        <translation>Apples the worm cannot reach: %1</translation>
    </message>
    <message>
        <source>Karkkeja, joihin mato ei pääse: %1</source>
        <translation>Candy the worm cannot reach: %1</translation>
    </message>
    <message>
        <source>Ukkoja, joita ei voi saartaa: %1</source>
        <translation>Men who cannot be encircled: %1</translation>
    </message>
    <message>
        <source>Ruokaa vain tiilien takana (ammu tie auki): %1</source>
        <translation>Food only behind bricks (shoot a way open): %1</translation>
    </message>
    <message>
        <source>Ukkoja vain tiilien takana (ammu tie auki): %1</source>
        <translation>Men only behind bricks (shoot a way open): %1</translation>
    </message>
    <message>
        <source>Kenttää ei voi voittaa.</source>
        <translation>The field cannot be won.</translation>
    </message>
    <message>
        <source>Kentän voi voittaa: mato voi kasvaa pituuteen %1.</source>
        <translation>The field can be won: the worm can grow to the length %1.</translation>
    </message>
    <message>
        <source>helppo</source>
        <translation>easy</translation>
    </message>
    <message>
        <source>keskitaso</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>vaikea</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>Haku ei päässyt alkuun.</source>
        <translation>The search could not start.</translation>
    </message>
    <message>
        <source>Aikaraja (%1) tuli vastaan %2 tilan jälkeen.</source>
        <translation>The time limit (%1) was reached after %2 states.</translation>
    </message>
    <message>
        <source>Tilaraja (%1 tilaa) tuli vastaan.</source>
        <translation>The state limit (%1 states) was reached.</translation>
    </message>
    <message>
        <source>Muistiraja (%1 Mt) tuli vastaan %2 tilan jälkeen.</source>
        <translation>The memory limit (%1 MB) was reached after %2 states.</translation>
    </message>
    <message>
        <source>Haku keskeytettiin %1 tilan jälkeen.</source>
        <translation>The search was stopped after %1 states.</translation>
    </message>
    <message>
        <source>Haku ei löytänyt voittavaa reittiä, mutta ei voi myöskään todistaa, ettei sellaista ole.</source>
        <translation>The search found no winning route, but it cannot prove either that there is none.</translation>
    </message>
    <message>
        <source>Kenttätarkistus: %1</source>
        <translation>Field check: %1</translation>
    </message>
    <message>
        <source>Haku kävi läpi kaikki %1 tilaa, joihin peli voi edetä, eikä mikään reitti voittanut.</source>
        <translation>The search went through all %1 states the game can reach, and no route won.</translation>
    </message>
    <message>
        <source>Voittava reitti: %1 tikkiä, %2 näppäintä.</source>
        <translation>Winning route: %1 ticks, %2 keys.</translation>
    </message>
    <message>
        <source>Kentän luominen keskeytettiin.</source>
        <translation>Making the field was stopped.</translation>
    </message>
    <message>
        <source>Siemenestä ei syntynyt voitettavaa kenttää %1 yrityksellä.</source>
        <translation>The seed gave no field that can be won in %1 attempts.</translation>
    </message>
    <message>
        <source>rivi %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>odotettiin muotoa &quot;N: NÄPPÄIMET&quot;</source>
        <translation>expected the form &quot;N: KEYS&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ei ole tikkien määrä</source>
        <translation>&quot;%1&quot; is not a number of ticks</translation>
    </message>
    <message>
        <source>tikit eivät saa vähetä</source>
        <translation>the ticks must not go down</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ei ole pelin näppäin (0, 2, 4, 6, 8)</source>
        <translation>&quot;%1&quot; is not a key of the game (0, 2, 4, 6, 8)</translation>
    </message>
    <message>
        <source>rivillä ei ole näppäimiä</source>
        <translation>the line has no keys</translation>
    </message>
    <message>
        <source>Voittava reitti: %1 tikkiä, %2 näppäintä, lyhin mahdollinen.</source>
        <translation>Winning route: %1 ticks, %2 keys, the shortest possible.</translation>
    </message>
    <message>
        <source>Voittava reitti: %1 tikkiä, %2 näppäintä, lyhin löydetty; lyhyemmän puuttumista ei todistettu. %3</source>
        <translation>Winning route: %1 ticks, %2 keys, the shortest found; that none is shorter was not proven. %3</translation>
    </message>
    <message>
        <source>Kentän voi voittaa %1 tikissä (lyhin mahdollinen).</source>
        <translation>The field can be won in %1 ticks (the shortest possible).</translation>
    </message>
    <message>
        <source>Kentän voi voittaa %1 tikissä (lyhin löydetty).</source>
        <translation>The field can be won in %1 ticks (the shortest found).</translation>
    </message>
    <message>
        <source>Kenttää ei voi voittaa (kenttätarkistus).</source>
        <translation>The field cannot be won (field check).</translation>
    </message>
    <message>
        <source>Kenttää ei voi voittaa (koko haku).</source>
        <translation>The field cannot be won (whole search).</translation>
    </message>
    <message>
        <source>Ratkaisematta.</source>
        <translation>Unsolved.</translation>
    </message>
    <message>
        <source>Kenttää ei voi lukea.</source>
        <translation>The field cannot be read.</translation>
    </message>
    <message>
        <source>Teksti ei ole kenttäkoodi: kenttäkoodi alkaa merkeillä KMU1-.</source>
        <translation>The text is not a field code: a field code begins with KMU1-.</translation>
    </message>
    <message>
        <source>Kenttäkoodi on uudempaa muotoa kuin tämä Kiemurala osaa lukea: se lukee koodit, jotka alkavat merkeillä KMU1-.</source>
        <translation>The field code is of a newer form than this Kiemurala can read: it reads codes that begin with KMU1-.</translation>
    </message>
    <message>
        <source>Kenttäkoodi on liian pitkä: siinä saa olla enintään %1 merkkiä.</source>
        <translation>The field code is too long: it may have at most %1 characters.</translation>
    </message>
    <message>
        <source>Kenttäkoodissa on merkki, jota kenttäkoodissa ei voi olla. Kopioi koodi uudelleen.</source>
        <translation>The field code has a character that a field code cannot have. Copy the code again.</translation>
    </message>
    <message>
        <source>Kenttäkoodi on vioittunut. Kopioi koodi uudelleen.</source>
        <translation>The field code is damaged. Copy the code again.</translation>
    </message>
    <message>
        <source>Kenttäkoodi on katkennut: sen loppu puuttuu. Kopioi koodi kokonaan.</source>
        <translation>The field code is cut short: its end is missing. Copy the whole code.</translation>
    </message>
    <message>
        <source>Kenttäkoodi purkautuu suuremmaksi kuin kenttätiedosto voi olla (yli %1 KiB), joten sitä ei lueta.</source>
        <translation>The field code unpacks larger than a field file can be (over %1 KiB), so it is not read.</translation>
    </message>
    <message>
        <source>Kenttäkoodin sisältö ei ole kenttätiedosto.</source>
        <translation>The field code&apos;s content is not a field file.</translation>
    </message>
    <message>
        <source>Toistotiedosto on liian suuri (yli %1 MiB).</source>
        <translation>The replay file is too large (over %1 MiB).</translation>
    </message>
    <message>
        <source>Tiedosto ei ole toisto: siitä puuttuu kentän tunniste (rivi &quot;# sha256: ...&quot;).</source>
        <translation>The file is not a replay: it lacks the field&apos;s fingerprint (the line &quot;# sha256: ...&quot;).</translation>
    </message>
    <message>
        <source>Tiedosto ei ole toisto: siitä puuttuu kentän koodi (rivi &quot;# koodi: KMU1-...&quot;).</source>
        <translation>The file is not a replay: it lacks the field&apos;s code (the line &quot;# koodi: KMU1-...&quot;).</translation>
    </message>
    <message>
        <source>Toistossa on kaksi riviä &quot;# %1&quot;.</source>
        <translation>The replay has two lines &quot;# %1&quot;.</translation>
    </message>
    <message>
        <source>Toiston kentän tunniste ei ole SHA-256-tiiviste (64 heksadesimaalimerkkiä).</source>
        <translation>The replay&apos;s field fingerprint is not a SHA-256 digest (64 hexadecimal characters).</translation>
    </message>
    <message>
        <source>Toiston kenttäkoodia ei voi lukea: %1</source>
        <translation>The replay&apos;s field code cannot be read: %1</translation>
    </message>
    <message>
        <source>Toiston kenttä ei vastaa sen tunnistetta (SHA-256): toisto on muuttunut tai vioittunut.</source>
        <translation>The replay&apos;s field does not match its fingerprint (SHA-256): the replay has changed or is damaged.</translation>
    </message>
    <message>
        <source>Toiston reitti on virheellinen: %1.</source>
        <translation>The replay&apos;s route is wrong: %1.</translation>
    </message>
    <message>
        <source>Toiston kenttää ei voi ladata: %1</source>
        <translation>The replay&apos;s field cannot be loaded: %1</translation>
    </message>
    <message>
        <source>Leikepöydällä ei ole kenttäkoodia eikä kenttätiedostoa (.kmu).</source>
        <translation>The clipboard holds neither a field code nor a field file (.kmu).</translation>
    </message>
</context>
<context>
    <name>SolverFace</name>
    <message>
        <source>Ratkaisija etsii voittavaa reittiä…</source>
        <translation>The solver is looking for a winning route…</translation>
    </message>
    <message>
        <source>%1 eli %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>Ratkaisija löysi voittavan reitin: %1, lyhin mahdollinen. Katso se: Ctrl+R</source>
        <translation>The solver found a winning route: %1, the shortest possible. Watch it: Ctrl+R</translation>
    </message>
    <message>
        <source>Ratkaisija löysi voittavan reitin: %1, lyhin löydetty. Katso se: Ctrl+R</source>
        <translation>The solver found a winning route: %1, the shortest found. Watch it: Ctrl+R</translation>
    </message>
    <message>
        <source>Ratkaisija: kenttää ei voi voittaa. %1</source>
        <translation>Solver: the field cannot be won. %1</translation>
    </message>
    <message>
        <source>Ratkaisija ei ehtinyt päättää, voiko kentän voittaa. %1</source>
        <translation>The solver had no time to decide whether the field can be won. %1</translation>
    </message>
    <message>
        <source>Ratkaisija ei voi lukea kenttää: %1</source>
        <translation>The solver cannot read the field: %1</translation>
    </message>
</context>
</TS>
