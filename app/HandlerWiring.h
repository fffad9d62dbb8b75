/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Binds a page's controls to its handlers. Every handler runs inside the
// general error report, so that no exception ever reaches the event loop;
// key filters see each typed character, leave-field handlers only the focus
// moves the user makes within the window.

#include <QHash>
#include <QObject>
#include <functional>

class QAbstractButton;
class QChar;
class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace app
{

class HandlerWiring : public QObject
{
  public:
    using Handler = std::function<void()>;
    using KeyFilter = std::function<void(QChar& key)>;

    explicit HandlerWiring(QObject* owner) : QObject(owner) {}

    static void runHandler(const Handler& handler);

    // Runs the handler whenever the signal fires.
    template <typename Sender, typename Signal>
    void connectHandler(Sender* sender, Signal signal, Handler handler)
    {
        connect(sender, signal, this, [handler] { runHandler(handler); });
    }
    // For handlers that run only when their radio button becomes selected.
    void connectSelected(QAbstractButton* button, Handler handler);

    // A key filter sees each typed character of the widget and drops it by
    // setting it to the null character. Keys without a character pass.
    void installKeyFilter(QWidget* widget, KeyFilter filter);
    // Runs when the focus leaves the widget for another control of its
    // window; not when the window itself loses the focus (a message box), and
    // never while another leave-field handler is still running.
    void installExitHandler(QWidget* widget, Handler handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool filterKey(QObject* watched, QKeyEvent* event);
    void handleFocusOut(QObject* watched, QFocusEvent* event);

    QHash<QObject*, KeyFilter> keyFilters_;
    QHash<QObject*, Handler> exitHandlers_;
    bool leaveCheckRunning_ = false;
};

} // namespace app
