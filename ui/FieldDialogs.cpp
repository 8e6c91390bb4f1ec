#include "ui/FieldDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QUrl>

#include "media/FieldFolders.h"

namespace kiemurala {

void addFieldFoldersToSidebar(QFileDialog& dialog) {
    // Qt's own first places, the computer and the home folder, then ours. Not
    // what the dialog remembers from earlier runs, where these folders may have
    // been elsewhere.
    QList<QUrl> urls{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    for (const QString& folder : {sampleFieldsFolder(), playerFieldsFolder()}) {
        const QUrl url = QUrl::fromLocalFile(folder);
        if (QFileInfo(folder).isDir() && !urls.contains(url)) urls.append(url);
    }
    dialog.setSidebarUrls(urls);
}

}  // namespace kiemurala
