/*
 * Builds the application icon from seven square PNG resources, 16 to 256 pixels.
 */
#include "app/AppIdentity.h"

namespace kiemurala {

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace kiemurala
