#include "platform/SpecialFolder.h"

#include <QFile>
#include <QStandardPaths>

namespace platform {

std::shared_ptr<FolderItem> SpecialFolder::Documents()
{
    QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (location.isEmpty())
        return nullptr;
    // The path is given in the file system's own encoding, as names on disk are.
    return std::make_shared<FolderItem>(QFile::encodeName(location).toStdString());
}

}
