#include "BenchForms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "shell/TMarlet.h"

namespace benchforms {

shell::StartForms showOnDiskImage(const QString& image, const QString& settingsFolder) {
    qputenv("QUILLON_DRIVES", image.toLocal8Bit());
    const QString settings = QDir(settingsFolder).filePath(QStringLiteral("Quillon.ini"));
    QFile file(settings);
    if (file.open(QIODevice::WriteOnly)) file.write("[State]\nWindow_State=1\n");
    file.close();
    shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
    forms.marlet->show();
    QCoreApplication::processEvents();
    return forms;
}

}  // namespace benchforms
