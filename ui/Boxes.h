#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QString>

// The game's modal boxes. Each runs a nested event loop, so timers keep firing
// while it is open.
namespace boxes {

// The application's title, shown on the error and win boxes.
inline const QString ApplicationTitle = QStringLiteral("Kiemurala");

// The new-game question's top-left corner on the screen.
inline constexpr QPoint NewGameBoxPosition{125, 25};

// "Hienoa! Voitit!" with OK, centred on the screen.
void showWin(QWidget* parent);

// The new-game question: true for Retry, false for Cancel (also Escape and the close button).
bool askNewGame(QWidget* parent);

// The clearing question: true for "&Yes"; "&No", Escape and the close button say no.
bool askClear(QWidget* parent);

// The toolkit's error box for a failure inside a handler.
void showError(QWidget* parent, const QString& message);

}  // namespace boxes
