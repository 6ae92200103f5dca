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
    shell::MessageBoxScript boxes;
    boxes.queueReply(shell::No);
    shell::MessageButton answer = shell::NoButton;
    std::thread worker([&] {
        answer = shell::askQuillonBox(shell::messageText(shell::MessageText::FileNameExists), shell::MessageIcon::Question, shell::Yes | shell::No,
                                      shell::Yes);
    });
    worker.join();
    EXPECT_EQ(answer, shell::No);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Quillon");
    EXPECT_EQ(boxes.shown()[0].text, "File name already exists , overwrite it ?");
}

TEST(MessageBoxes, TheClassLibrarysDialogsAreTitledByKind) {
    shell::MessageBoxScript boxes;
    shell::showMessageDialog("a", shell::MessageIcon::Information);
    shell::showMessageDialog("b", shell::MessageIcon::Warning, shell::Yes | shell::No);
    shell::showPlainMessage("c");
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Information");
    EXPECT_EQ(shown[1].title, "Warning");
    EXPECT_EQ(shown[1].defaultButton, shell::Yes);
    EXPECT_EQ(shown[2].title, "Quillon");
    EXPECT_EQ(shown[2].icon, shell::MessageIcon::None);
}

TEST(MessageBoxes, AnEscapingErrorIsShownAndStopsThere) {
    shell::MessageBoxScript boxes;
    bool after = false;
    shell::guardHandler([] { throw shell::ClassLibraryError("Invalid argument to date encode"); });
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
    QTimer::singleShot(0, [] { shell::closeMessageBoxesForEnd(); });
    // Should the box stay, this closes it so the test fails instead of waiting.
    QTimer::singleShot(10000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    EXPECT_EQ(shell::askQuillonBox("open", shell::MessageIcon::Question, shell::Yes | shell::No | shell::Cancel,
                                   shell::Yes),
              shell::Cancel);
    EXPECT_EQ(shell::askQuillonBox("later", shell::MessageIcon::Question, shell::Yes | shell::No, shell::No),
              shell::No);
    EXPECT_EQ(shell::showMessageDialog("later still", shell::MessageIcon::Warning, shell::Ok), shell::Ok);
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
