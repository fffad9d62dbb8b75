/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A strip below the pages that tells which entry of a batch is being written
// and how far the batch has come, with a "Stop" button (Alt+T) that ends the
// batch after the entry in hand (Escape anywhere in the window does the
// same, see the window's keys). Only keys are shown, never values: a value may be the modem
// password.

#include <QWidget>

#include <atomic>
#include <mutex>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace app
{

class BatchProgressStrip : public QWidget
{
    Q_OBJECT

  public:
    explicit BatchProgressStrip(QWidget* parent = nullptr);

    // Entry `position` (1..total) with key `key` is being written.
    void showEntry(int position, int total, const QString& key);
    // Entry `position` (1..total) with key `key` is being read.
    void showReading(int position, int total, const QString& key);
    // A stopped batch: says where it stopped until the action ends.
    void showStopped(int handled, int total);
    // Hidden while no batch runs; a stop asked for is forgotten.
    void finish();

    // Whether the user asked to stop the batch shown. Safe to ask from the
    // thread the batch runs on.
    bool stopRequested() const { return stopRequested_.load(); }
    void requestStop();

    static QString entryText(int position, int total, const QString& key);
    static QString readingText(int position, int total, const QString& key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showStep(int position, int total, const QString& text);

    QProgressBar* bar_;
    QLabel* label_;
    QPushButton* stop_;
    std::atomic<bool> stopRequested_{false};
};

// The entry a batch running on another thread reported last, kept for the
// window to look at when it likes: the batch never waits for the window nor
// wakes it, and the window never draws in the middle of a quick exchange.
class BatchProgressFeed
{
  public:
    struct Entry {
        int position = 0;
        int total = 0;
        QString key;
    };

    // From any thread.
    void report(int position, int total, const QString& key);
    // The entry reported since the last call, if there is one.
    std::optional<Entry> takeNew();

  private:
    std::mutex mutex_;
    std::optional<Entry> unseen_;
};

} // namespace app
