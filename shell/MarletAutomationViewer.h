// The main form as the automation object sees it: its labels, play buttons,
// pickers and time search, list panel, File Mode folder, window style and
// status word.
#pragma once

#include "automation/AutomationViewer.h"

class TMarlet;

namespace shell {

class MarletAutomationViewer final : public automation::AutomationViewer {
public:
    explicit MarletAutomationViewer(TMarlet& form) : form_(form) {}

    QString statusText() const override;
    QString pictureTimeText() const override;
    QString videoStandardText() const override;
    bool playing() const override;
    bool playEnabled() const override;
    bool stopEnabled() const override;
    void pressPlay() override;
    void pressStop() override;
    void rescan() override;
    void setSearchDate(const QDate& date) override;
    void setSearchTime(const QTime& time) override;
    SearchOutcome searchByTime() override;
    void tellNotFound() override;
    bool showNotFound() const override;
    void setShowNotFound(bool on) override;
    bool listPanelShrunk() const override;
    void toggleListPanel() override;
    SearchOutcome searchFolder(const QString& folder, const QDate& date, const QTime& time) override;
    void openFolder(const QString& folder) override;
    void chooseFileMode() override;
    void setStayOnTop(bool on) override;
    uint32_t statusCode() const override;
    bool exportInProgress() const override;

private:
    TMarlet& form_;
};

}  // namespace shell
