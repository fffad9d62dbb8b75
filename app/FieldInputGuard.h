/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Keeps the pages' fields as they were sent while a device action runs: edits
// become read-only (still readable and copyable, with their usual look), and
// lists, radio buttons and check boxes take no clicks or keys. Tab still moves
// the focus. At all times an Alt letter that no control takes never types
// its letter into a field.

#include <QList>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace app
{

class FieldInputGuard : public QObject
{
  public:
    // Guards the fields of `pages` (and their children) in the window `window`.
    FieldInputGuard(QWidget* window, QList<QWidget*> pages);
    ~FieldInputGuard() override;

    void setLocked(bool locked);
    bool locked() const { return locked_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool onPage(const QWidget* widget) const;

    QWidget* window_;
    QList<QPointer<QWidget>> pages_;
    // The edits this guard made read-only; the ones read-only by design stay so.
    QList<QPointer<QLineEdit>> madeReadOnly_;
    bool locked_ = false;
};

} // namespace app
