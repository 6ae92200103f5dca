// The view set-up at start-up and on every rescan: the labels and faces of a
// first state, the standard-dependent texts and the saved window state. The
// disk scan, the Mode fallback and the lists join here with the scan and
// list concern.
#include <QDateEdit>
#include <QLabel>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

void TMarlet::InitView() {
    ReportEmpty5802 = 0;

    btn_closeList->loadFace(1103);
    btnPlay->setEnabled(false);
    btnPause->setEnabled(false);
    btnQuit->setEnabled(true);

    lblPicTime->setText(QString());
    QFont font = lblPicTime->font();
    font.setPointSize(10);
    font.setBold(true);
    lblPicTime->setFont(font);
    lblPicTime->setStyleSheet(OsdOn ? QStringLiteral("color: rgb(128, 128, 128)") : QStringLiteral("color: white"));
    lblStatus->setText(QStringLiteral("STOP"));

    const bool ntsc = VideoStandard == 1;
    ntsc_or_pal->setText(ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL"));
    dtpDate->setDisplayFormat(ntsc ? QStringLiteral(" MM / dd / yyyy") : QStringLiteral(" dd / MM / yyyy"));
    ChangeWindowSize();

    if (WindowNormal != 0) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        Image1->show();
        ChangeWindowSize();
        Maximize->loadFace(1052);
    } else {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        Maximize->loadFace(1051);
    }

    ReportEmpty5802 = 1;
}
