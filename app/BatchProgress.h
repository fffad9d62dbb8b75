#pragma once
// A strip below the pages that tells which entry of a batch is being written
// and how far the batch has come, with a "Stop" button that ends the batch
// after the entry in hand (Escape does the same while the strip has the
// focus). Only keys are shown, never values: a value may be the modem
// password.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class BatchProgressStrip : public QWidget
{
    Q_OBJECT

  public:
    explicit BatchProgressStrip(QWidget* parent = nullptr);

    // Entry `position` (1..total) with key `key` is being written.
    void showEntry(int position, int total, const QString& key);
    // Entry `position` (1..total) with key `key` is being read.
    void showReading(int position, int total, const QString& key);
    // Hidden while no batch runs; a stop asked for is forgotten.
    void finish();

    // Whether the user asked to stop the batch shown.
    bool stopRequested() const { return stopRequested_; }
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
    bool stopRequested_ = false;
};
