/*
 * A fixed 494×38 tool window holding one progress bar ranged 0 to 100. The global bar1 names the
 * latest one built and is cleared only by that one's destructor.
 */
#include "shell/Tbar1.h"

#include <QProgressBar>

Tbar1* bar1 = nullptr;

Tbar1::Tbar1(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    bar1 = this;
    setObjectName(QStringLiteral("bar1"));
    setWindowTitle(QStringLiteral("Loading entry list"));
    setFixedSize(494, 38);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 8, 481, 25);
    ProgressBar1->setRange(0, 100);
}

Tbar1::~Tbar1() {
    if (bar1 == this) bar1 = nullptr;
}
