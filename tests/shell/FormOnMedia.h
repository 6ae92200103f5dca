// The main form started over media written for a test: disk images reached
// through QUILLON_DRIVES, and the File Mode folder kept in its settings file.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include "shell/StartForms.h"

namespace shell_test {

class FormOnMedia {
public:
    bool valid() const { return folder_.isValid(); }
    QString path(const QString& name) const { return folder_.filePath(name); }

    // drives: colon-separated paths; fileDir: the File Mode folder (empty: none saved).
    shell::StartForms start(const QString& drives, const QString& fileDir = {}) {
        qputenv("QUILLON_DRIVES", drives.toLocal8Bit());
        const QString settings = path(QStringLiteral("settings-%1.ini").arg(++forms_));
        QFile file(settings);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[State]\nWindow_State=1\n");
            if (!fileDir.isEmpty()) file.write(("[Settings]\nFile_Dir=" + fileDir + "\n").toUtf8());
        }
        file.close();
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
        forms.marlet->show();
        QCoreApplication::processEvents();
        return forms;
    }

    // count sectors of the file from the sector on.
    static std::vector<uint8_t> sectors(const QString& file, uint64_t sector, uint64_t count) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly) || !in.seek(qint64(sector * 512))) return {};
        const QByteArray bytes = in.read(qint64(count * 512));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

private:
    QTemporaryDir folder_;
    int forms_ = 0;
};

}  // namespace shell_test
