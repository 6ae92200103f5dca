// Build tool: renders every skin face into a PNG file and writes the Qt
// resource file that lists them, keyed by face number or control name.
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#include "shell/skin/SkinArtwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon-skin <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "quillon-skin: cannot create %s\n", argv[1]);
        return 1;
    }
    QFile qrc(folder + QStringLiteral("/skin.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "quillon-skin: cannot write the resource list\n");
        return 1;
    }
    QTextStream list(&qrc);
    list << "<RCC>\n  <qresource prefix=\"/skin\">\n";
    for (const skin::FaceSpec& face : skin::allFaces()) {
        const QString file = skin::facePath(face).section(QLatin1Char('/'), -1);
        if (!skin::drawFace(face).save(folder + QLatin1Char('/') + file, "PNG")) {
            std::fprintf(stderr, "quillon-skin: cannot write %s\n", qPrintable(file));
            return 1;
        }
        list << "    <file>" << file << "</file>\n";
    }
    list << "  </qresource>\n</RCC>\n";
    return 0;
}
