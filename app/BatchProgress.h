#pragma once
// A strip below the pages that tells which entry of a batch is being written
// and how far the batch has come. Only keys are shown, never values: a value
// may be the modem password.

#include <QWidget>

class QLabel;
class QProgressBar;

class BatchProgressStrip : public QWidget
{
    Q_OBJECT

  public:
    explicit BatchProgressStrip(QWidget* parent = nullptr);

    // Entry `position` (1..total) with key `key` is being written.
    void showEntry(int position, int total, const QString& key);
    // Entry `position` (1..total) with key `key` is being read.
    void showReading(int position, int total, const QString& key);
    // Hidden while no batch runs.
    void finish();

    static QString entryText(int position, int total, const QString& key);
    static QString readingText(int position, int total, const QString& key);

  private:
    void showStep(int position, int total, const QString& text);

    QProgressBar* bar_;
    QLabel* label_;
};
