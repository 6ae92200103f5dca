// The message-box interface: every box reaches an installed handler, from
// any thread, and errors escaping a handler become a box titled "Quillon".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <thread>

#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxScript.h"

TEST(MessageBoxes, BoxesFromAnyThreadReachTheHandler) {
    ui::MessageBoxScript boxes;
    boxes.queueReply(ui::No);
    ui::MessageButton answer = ui::NoButton;
    std::thread worker([&] {
        answer = ui::askQuillonBox(shell::messageText(shell::MessageText::FileNameExists), ui::MessageIcon::Question,
                                   ui::Yes | ui::No, ui::Yes);
    });
    worker.join();
    EXPECT_EQ(answer, ui::No);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Quillon");
    EXPECT_EQ(boxes.shown()[0].text, "File name already exists , overwrite it ?");
}

TEST(MessageBoxes, TheClassLibrarysDialogsAreTitledByKind) {
    ui::MessageBoxScript boxes;
    ui::showMessageDialog("a", ui::MessageIcon::Information);
    ui::showMessageDialog("b", ui::MessageIcon::Warning, ui::Yes | ui::No);
    ui::showPlainMessage("c");
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Information");
    EXPECT_EQ(shown[1].title, "Warning");
    EXPECT_EQ(shown[1].defaultButton, ui::Yes);
    EXPECT_EQ(shown[2].title, "Quillon");
    EXPECT_EQ(shown[2].icon, ui::MessageIcon::None);
}

TEST(MessageBoxes, AnEscapingErrorIsShownAndStopsThere) {
    ui::MessageBoxScript boxes;
    bool after = false;
    shell::guardHandler([] { throw ui::ClassLibraryError("Invalid argument to date encode"); });
    shell::guarded([&] { after = true; })();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Quillon");
    EXPECT_EQ(boxes.shown()[0].text, "Invalid argument to date encode");
    EXPECT_TRUE(after);
}

// An end of the program closes the real box on the screen, answered as its
// Cancel button would (its default button where it has none), and answers
// every later box at once. This test leaves the end in force for its process.
TEST(MessageBoxes, AnEndClosesTheOpenBoxAndAnswersLaterBoxesAtOnce) {
    int argc = 1;
    char name[] = "message_boxes_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QTimer::singleShot(0, [] { ui::closeMessageBoxesForEnd(); });
    // Should the box stay, this closes it so the test fails instead of waiting.
    QTimer::singleShot(10000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    EXPECT_EQ(ui::askQuillonBox("open", ui::MessageIcon::Question, ui::Yes | ui::No | ui::Cancel, ui::Yes), ui::Cancel);
    EXPECT_EQ(ui::askQuillonBox("later", ui::MessageIcon::Question, ui::Yes | ui::No, ui::No), ui::No);
    EXPECT_EQ(ui::showMessageDialog("later still", ui::MessageIcon::Warning, ui::Ok), ui::Ok);
}

TEST(MessageTexts, MessagesAndExportResultsNameTheirTexts) {
    using shell::MessageText;
    EXPECT_EQ(shell::messageText(MessageText::AllModesDisabled), "ALL Modes are Disabled ");
    EXPECT_EQ(shell::messageText(MessageText::AviExportError),
              "An error occurs while exporting AVI file !\nPlease close Quillon, and try again.");
    EXPECT_EQ(shell::messageText(MessageText::MuxDecodeError), "An error occurred while decoding muxtiplexer !");
    EXPECT_EQ(shell::messageText(MessageText::FormatIncorrect), "Format incorrect.");
    EXPECT_EQ(shell::exportResultText(11), "Exporting process is complete.");
    EXPECT_EQ(shell::exportResultText(13), "Exporting process aborted !");
    EXPECT_EQ(shell::exportResultText(-1), "");
    EXPECT_EQ(shell::exportResultText(18), "");
}
