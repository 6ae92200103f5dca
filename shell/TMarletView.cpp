// The view concern of the main form: which channels and which multiplexer
// the picture is shown with, and the composition bitmaps of the views.
#include <QPainter>
#include <QRadioButton>
#include <QTreeView>

#include "shell/TMarlet.h"

void TMarlet::OffClick(QObject*) {
    View.MuxType = 0;
    if (FileMode->isChecked()) lstvwRecFileClick(lstvwRec);
    else NVRlstvwRecClick(DisklstvwRec);
}

void TMarlet::resetMultiplexer() { View.MuxType = 0; }

void TMarlet::showAllChannels() { View.SelChannel = 0; }

void TMarlet::blankMaximizedLayout() {
    if (View.LayoutBitmaps[2].isNull()) return;
    QPainter painter(&View.LayoutBitmaps[2]);
    painter.fillRect(QRect(QPoint(0, 0), View.SplitBitmap.size()), Qt::black);
}
