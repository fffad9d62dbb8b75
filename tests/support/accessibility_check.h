/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What a screen reader or a speech-input user gets from a window, checked the
// way they meet it: through the toolkit's accessibility interfaces, not
// through widget properties.
//
//   labelInNameViolations(dialog)  every widget of a window or dialog against
//                                  the naming rule; an empty list means none
//   tabChain(page)                 the order Tab walks a page's controls in
//   AccessibleEventSpy             the accessibility events a window sends

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace quillon::testing
{

// The naming rule for assistive technology (WCAG 2.5.3, label in name):
// - a control that shows text (push, radio and check buttons, labels, group
//   titles, tabs) is named by exactly that text, without its mnemonic "&";
// - a control without text of its own (edits, lists, tables, progress bars,
//   buttons without text) has a name, and when a label is its buddy the name
//   contains that label's text.
// Walks `top` and every widget in it, hidden ones included (a page that is
// not shown still counts). Parts that the toolkit builds inside a control
// (a list's popup, a view's scroll bars and headers) are the control's own
// business and are skipped. Each violation is one readable line.
QStringList labelInNameViolations(const QWidget* top);

// In a QtTest: fails the test with every violation of `top` listed.
#define QUILLON_VERIFY_LABEL_IN_NAME(top)                                                          \
    do {                                                                                           \
        const QStringList violations_ = quillon::testing::labelInNameViolations(top);              \
        QVERIFY2(violations_.isEmpty(), qPrintable(violations_.join(QLatin1Char('\n'))));          \
    } while (false)

// The name assistive technology announces a control by. For a combo box this
// is its own name or the label that is its buddy: on Linux the toolkit gives
// a combo box's current entry as its name and its label as a relation.
QString spokenName(const QWidget* widget);

// The text a control shows, as the user reads it (mnemonic "&" removed,
// markup turned to plain text); empty for a control without text of its own.
QString shownText(const QWidget* widget);

// The object names of the controls inside `page` that Tab stops at, in the
// order of the window's focus chain, whatever their enabled or visible state
// (a field disabled now is enabled by a choice on the page).
QStringList tabChain(const QWidget* page);

// Records the accessibility events that name changes send. Creating the first
// spy switches the toolkit's accessibility on, as a screen reader attaching
// would; without that the toolkit sends no events at all.
class AccessibleEventSpy
{
  public:
    struct NameChange {
        QPointer<QObject> object;
        QString name; // the object's accessible name when the event was sent
    };

    AccessibleEventSpy();
    ~AccessibleEventSpy();
    AccessibleEventSpy(const AccessibleEventSpy&) = delete;
    AccessibleEventSpy& operator=(const AccessibleEventSpy&) = delete;

    // The names announced for `object`, oldest first.
    QStringList namesAnnouncedFor(const QObject* object) const;
    void clear() { changes_.clear(); }

  private:
    friend struct AccessibleEventSink;
    QList<NameChange> changes_;
};

} // namespace quillon::testing
