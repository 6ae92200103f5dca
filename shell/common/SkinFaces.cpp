#include "shell/common/SkinFaces.h"

#include <QHash>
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

// A selection sets the faces of every channel button: each face is looked up
// by its number once, not by its resource path each time.
QPixmap skinFace(SkinFace face) {
    static QHash<int, QPixmap> faces;
    const auto found = faces.constFind(int(face));
    if (found != faces.constEnd()) return *found;
    const QPixmap picture = loadCached(QStringLiteral(":/skin/%1.png").arg(int(face)));
    if (!picture.isNull()) faces.insert(int(face), picture);
    return picture;
}

QPixmap skinPicture(const char* controlName) {
    return loadCached(QStringLiteral(":/skin/%1.png").arg(QLatin1String(controlName)));
}

}  // namespace shell
