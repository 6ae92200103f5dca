// The main form started over media written for a test: disk images reached
// through QUILLON_DRIVES, and the File Mode folder kept in its settings file.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include "shell/StartForms.h"
#include "shell/TMarlet.h"
#include "storage/records/IndexRecords.h"

namespace shell_test {

class FormOnMedia {
public:
    bool valid() const { return folder_.isValid(); }
    QString path(const QString& name) const { return folder_.filePath(name); }
    // A folder of that name in the test's folder, made when missing.
    QString newFolder(const QString& name) const {
        QDir().mkpath(path(name));
        return path(name);
    }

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

    // The first sector of a row of the form's default-format entry table.
    static uint32_t rowFirstSector(const TMarlet& m, size_t row) {
        const uint8_t* p = m.Source.EntryTable.data() + row * sizeof(TEntryRow) + 16;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

private:
    QTemporaryDir folder_;
    int forms_ = 0;
};

}  // namespace shell_test
