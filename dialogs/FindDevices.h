/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// "Find devices": searches a range (and, when ticked, the serial ports) for
// devices and hands the chosen one back to the connection page.

#include "dialogs/DeviceSearch.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace dialogs
{

class FindDevices : public QDialog
{
    Q_OBJECT

  public:
    // `search` is used, not owned; it must outlive the dialog.
    FindDevices(DeviceSearch& search, const SearchRequest& initial, QWidget* parent = nullptr);
    ~FindDevices() override;

    // The device chosen with "Use"; nothing before that.
    std::optional<SearchHit> chosen() const { return chosen_; }

  signals:
    void deviceChosen(const SearchHit& hit);

  protected:
    void reject() override;

  private:
    void searchClick();
    void stopClick();
    void useClick();
    void addHit(const SearchHit& hit);
    void showProgress(quint64 done, quint64 total, quint64 devices);
    void showFinished(quint64 done, quint64 total, quint64 devices, bool stopped);
    void setProgressText(const QString& text);
    void updateButtons();

    DeviceSearch& search_;
    QLineEdit* range_;
    QLineEdit* port_;
    QLineEdit* deviceNumber_;
    QCheckBox* serial_;
    QPushButton* searchButton_;
    QPushButton* stopButton_;
    QPushButton* useButton_;
    QPushButton* closeButton_;
    QLabel* progress_;
    QTreeWidget* list_;
    QList<SearchHit> hits_;
    std::optional<SearchHit> chosen_;
};

} // namespace dialogs
