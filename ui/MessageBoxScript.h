// A test double of the message boxes: while it lives it takes every box,
// keeps it for the test to look at and answers from a queue of replies (the
// box's default button once the queue is empty).
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "ui/MessageBoxes.h"

namespace ui {

class MessageBoxScript : public MessageBoxHandler {
public:
    MessageBoxScript() : previous_(setMessageBoxHandler(this)) {}
    ~MessageBoxScript() override { setMessageBoxHandler(previous_); }
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void queueReply(MessageButton reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.push_back(reply);
    }

    std::vector<MessageRequest> shown() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }

    MessageButton answer(const MessageRequest& request) override {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.push_back(request);
        if (replies_.empty()) return request.defaultButton;
        MessageButton reply = replies_.front();
        replies_.pop_front();
        return reply;
    }

private:
    MessageBoxHandler* previous_;
    mutable std::mutex mutex_;
    std::deque<MessageButton> replies_;
    std::vector<MessageRequest> shown_;
};

}  // namespace ui
