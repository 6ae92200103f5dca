#include "shell/common/SkinFaces.h"

#include <QPixmapCache>
#include <QString>

#include <mutex>

// The resource initialiser has to be referenced from the global namespace.
static void initialiseSkinResource() { Q_INIT_RESOURCE(skin); }

namespace shell {
namespace {

QPixmap loadCached(const QString& path) {
    static std::once_flag once;
    std::call_once(once, initialiseSkinResource);
    QPixmap face;
    if (!QPixmapCache::find(path, &face) && face.load(path)) QPixmapCache::insert(path, face);
    return face;
}

}  // namespace

QPixmap skinFace(SkinFace face) { return loadCached(QStringLiteral(":/skin/%1.png").arg(int(face))); }

QPixmap skinPicture(const char* controlName) {
    return loadCached(QStringLiteral(":/skin/%1.png").arg(QLatin1String(controlName)));
}

}  // namespace shell
