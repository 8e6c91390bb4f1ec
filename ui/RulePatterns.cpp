/*
 * Holds the message patterns of the rules in one list, grouped by the sources they come from. The
 * placeholders %1, %2 and %3 stand where the rules put numbers or other text, so a finished
 * message such as "Tilaraja (5000 tilaa) tuli vastaan." belongs to the pattern "Tilaraja (%1
 * tilaa) tuli vastaan.". A pattern must agree with the rules' own wording to the letter,
 * punctuation and spaces included; when a text changes there, its entry here has to change with
 * it.
 */
#include "ui/Translation.h"

namespace translation {

// The rules' texts with parts filled in, as they are marked there: a text that
// the rules build is recognized by its pattern. The translations test holds
// this list to the marked patterns that lupdate finds in the rules.
const QStringList& rulePatterns() {
    // Built on the first call and kept until the program ends; C++ makes that first initialization
    // happen once even when threads race for it. Entries go through fromUtf8 because the texts
    // hold letters outside ASCII. Where two literals follow each other with no comma between, they
    // are one pattern split over lines, and a comma added there would make two entries that match
    // nothing.
    static const QStringList patterns{
        // editor/FieldCheck
        QString::fromUtf8("Madon nopeus %1 ei ole luku: mato ei liiku lainkaan."),
        QString::fromUtf8("Madon nopeus on %1 ms: mato ei liiku lainkaan."),
        QString::fromUtf8(
            "Voittoon tarvittava pituus %1 ei ole luku: se luetaan nollaksi, ja mato on alussa jo 3 pitkä."),
        QString::fromUtf8("Voittoon tarvittava pituus %1 on alle 3: mato on alussa jo 3 pitkä."),
        QString::fromUtf8("Voittoon tarvitaan pituus %1, mutta mato voi kasvaa vain pituuteen %2."),
        QString::fromUtf8("Omenoita, joihin mato ei pääse: %1"),
        QString::fromUtf8("Karkkeja, joihin mato ei pääse: %1"),
        QString::fromUtf8("Ukkoja, joita ei voi saartaa: %1"),
        QString::fromUtf8("Ruokaa vain tiilien takana (ammu tie auki): %1"),
        QString::fromUtf8("Ukkoja vain tiilien takana (ammu tie auki): %1"),
        QString::fromUtf8("Kentän voi voittaa: mato voi kasvaa pituuteen %1."),
        // solve/Solver, solve/GameStepSolver, solve/Generator
        QString::fromUtf8("Aikaraja (%1) tuli vastaan %2 tilan jälkeen."),
        QString::fromUtf8("Tilaraja (%1 tilaa) tuli vastaan."),
        QString::fromUtf8("Muistiraja (%1 Mt) tuli vastaan %2 tilan jälkeen."),
        QString::fromUtf8("Haku keskeytettiin %1 tilan jälkeen."),
        QString::fromUtf8("Kenttätarkistus: %1"),
        QString::fromUtf8("Voittava reitti: %1 tikkiä, %2 näppäintä, lyhin mahdollinen."),
        QString::fromUtf8("Voittava reitti: %1 tikkiä, %2 näppäintä, lyhin löydetty; "
                          "lyhyemmän puuttumista ei todistettu. %3"),
        QString::fromUtf8("Voittava reitti: %1 tikkiä, %2 näppäintä."),
        QString::fromUtf8("Haku kävi läpi kaikki %1 tilaa, joihin peli voi edetä, eikä mikään reitti voittanut."),
        QString::fromUtf8("Kentän voi voittaa %1 tikissä (lyhin mahdollinen)."),
        QString::fromUtf8("Kentän voi voittaa %1 tikissä (lyhin löydetty)."),
        QString::fromUtf8("Siemenestä ei syntynyt voitettavaa kenttää %1 yrityksellä."),
        // solve/Route
        QString::fromUtf8("rivi %1: %2"),
        QString::fromUtf8("\"%1\" ei ole tikkien määrä"),
        QString::fromUtf8("\"%1\" ei ole pelin näppäin (0, 2, 4, 6, 8)"),
        // media/FieldCode, media/ReplayFile
        QString::fromUtf8("Kenttäkoodi on liian pitkä: siinä saa olla enintään %1 merkkiä."),
        QString::fromUtf8("Kenttäkoodi purkautuu suuremmaksi kuin kenttätiedosto voi olla (yli %1 KiB), joten sitä ei "
                          "lueta."),
        QString::fromUtf8("Toistotiedosto on liian suuri (yli %1 MiB)."),
        QString::fromUtf8("Toistossa on kaksi riviä \"# %1\"."),
        QString::fromUtf8("Toiston kenttäkoodia ei voi lukea: %1"),
        QString::fromUtf8("Toiston reitti on virheellinen: %1."),
        QString::fromUtf8("Toiston kenttää ei voi ladata: %1"),
    };
    // The reference stays valid for callers to keep, since the list is static and const.
    return patterns;
}

}  // namespace translation
