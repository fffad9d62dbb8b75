// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

// The toolkit sends accessibility events only while its platform layer says
// a client is listening; a test has no client, so it says so itself, as the
// toolkit's own accessibility tests do.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace quillon::testing
{

namespace
{

// "&Set" reads "Set", "Save && go" reads "Save & go".
QString withoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The marker is skipped and the character after it copied without a look, which is why the
        // second "&" of a pair survives. An "&" at the very end marks nothing and is kept.
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

// A label's text as a field's name must contain it: "&UserName:" → "UserName".
QString labelWords(const QString& labelText)
{
    // Trimmed before and after the colons are cut: "Name :" loses its colon first and then the
    // blank that stood before it.
    QString words = withoutMnemonic(labelText).trimmed();
    while (words.endsWith(u':'))
        words.chop(1);
    return words.trimmed();
}

bool isRichText(const QLabel* label)
{
    // AutoText leaves the decision to the toolkit, so the same guess is made here with
    // mightBeRichText(). Otherwise tags would be taken for text that the user sees.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

bool showsPicture(const QLabel* label)
{
    return !label->pixmap().isNull() || label->movie() || !label->picture().isNull();
}

// Inside another control that the toolkit assembles from widgets (a list's
// edit and popup, a view's headers and scroll bars, a tab bar's arrows); the
// control speaks for them. A QScrollArea's own content is the form's.
bool isPartOfAnotherControl(const QWidget* widget, const QWidget* top)
{
    // Looks at each pair of widget and parent on the way up, and ends once `inner` is `top`.
    // Controls around the checked part of the window therefore do not count.
    for (const QWidget *inner = widget, *outer = widget->parentWidget(); outer && inner != top;
         inner = outer, outer = outer->parentWidget()) {
        if (qobject_cast<const QComboBox*>(outer) || qobject_cast<const QAbstractSpinBox*>(outer) ||
            qobject_cast<const QLineEdit*>(outer) || qobject_cast<const QTabBar*>(outer) ||
            qobject_cast<const QAbstractItemView*>(outer) ||
            qobject_cast<const QTextEdit*>(outer) || qobject_cast<const QPlainTextEdit*>(outer))
            return true;
        if (const auto* area = qobject_cast<const QScrollArea*>(outer)) {
            if (inner != area->widget())
                return true;
        } else if (qobject_cast<const QAbstractScrollArea*>(outer)) {
            return true;
        }
    }
    return false;
}

// Sorts out the widgets that need a name from elsewhere. A button belongs here just when it has no
// text, such as one with an icon alone; the other types show a value or content, which does not
// say what the field is for.
bool hasNoTextOfItsOwn(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

QString accessibleText(const QObject* object, QAccessible::Text which)
{
    // The toolkit's query takes a non-const pointer, hence the cast. An object without an
    // accessible interface yields an empty text.
    QAccessibleInterface* face =
        QAccessible::queryAccessibleInterface(const_cast<QObject*>(object));
    return face ? face->text(which) : QString();
}

// Makes a message's subject findable in the form: "okButton (QPushButton)" with an object name, or
// the class followed by the shown text in quotes, as in QPushButton "OK", without one.
QString described(const QWidget* widget)
{
    QString what = widget->objectName().isEmpty()
                       ? QString::fromLatin1(widget->metaObject()->className())
                       : widget->objectName() + QStringLiteral(" (") +
                             QString::fromLatin1(widget->metaObject()->className()) + u')';
    const QString shown = shownText(widget);
    if (widget->objectName().isEmpty() && !shown.isEmpty())
        what += QStringLiteral(" \"%1\"").arg(shown);
    return what;
}

void checkTabs(const QTabBar* bar, QStringList& violations)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QTabBar*>(bar));
    for (int i = 0; face && i < bar->count(); ++i) {
        // Tabs are not widgets, so findChildren() does not return them. They are reached as
        // children of the bar's accessible interface, where child i is taken to be tab i.
        QAccessibleInterface* tab = face->child(i);
        const QString shown = withoutMnemonic(bar->tabText(i));
        const QString heard = tab ? tab->text(QAccessible::Name) : QString();
        if (heard != shown)
            violations << QStringLiteral("tab \"%1\" of %2 is named \"%3\"")
                              .arg(shown, described(bar), heard);
    }
}

void checkShownText(const QWidget* widget, QStringList& violations)
{
    const QString shown = shownText(widget);
    const QString heard = accessibleText(widget, QAccessible::Name);
    // The name must equal the shown text exactly, after mnemonics and markup are removed. For
    // fields without text checkPlainName() asks less.
    if (heard != shown)
        violations << QStringLiteral("%1 shows \"%2\" but is named \"%3\"")
                          .arg(described(widget), shown, heard);
}

// The name must not be empty and must contain the words of each label whose buddy is this widget.
// With a label "&Port:" the words are "Port", so the name "Serial port" passes, as case is
// ignored.
void checkPlainName(const QWidget* widget, const QList<QLabel*>& labels, QStringList& violations)
{
    const QString name = spokenName(widget);
    if (name.isEmpty()) {
        violations << QStringLiteral("%1 has no name").arg(described(widget));
        // With no name, the comparison with the labels would only report the same widget again.
        return;
    }
    for (const QLabel* label : labels) {
        if (label->buddy() != widget)
            continue;
        const QString words = labelWords(label->text());
        if (!name.contains(words, Qt::CaseInsensitive))
            violations << QStringLiteral("%1 is named \"%2\", not after its label \"%3\"")
                              .arg(described(widget), name, words);
    }
}

} // namespace

// The text a user sees, with mnemonic markers resolved. Types not handled here give an empty
// string, which described() uses to leave out the quoted part.
QString shownText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return withoutMnemonic(button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return withoutMnemonic(group->title());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (isRichText(label)) {
            // Lets the toolkit's own HTML reader reduce the markup to the text that appears on
            // screen.
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        // Without a buddy a label has no mnemonic and shows "&" as it is.
        return label->buddy() ? withoutMnemonic(label->text()) : label->text();
    }
    return QString();
}

QString spokenName(const QWidget* widget)
{
    // On Unix the toolkit answers a combo box's Name with its current item, which would pass for a
    // name here. So the explicit accessible name is used, or else the name of the first widget
    // related to it as a label.
    if (qobject_cast<const QComboBox*>(widget)) {
        if (!widget->accessibleName().isEmpty())
            return widget->accessibleName();
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
        const auto labels = face ? face->relations(QAccessible::Label)
                                 : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
        // A combo box with neither gives an empty string, which checkPlainName() reports as having
        // no name.
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return accessibleText(widget, QAccessible::Name);
}

// Returns one message per violation, and an empty list when `top` and its descendants pass. Each
// widget goes to the first branch that fits, so the order of the branches matters.
QStringList labelInNameViolations(const QWidget* top)
{
    QList<const QWidget*> widgets{top};
    for (const QWidget* child : top->findChildren<QWidget*>())
        widgets << child;
    const QList<QLabel*> labels = top->findChildren<QLabel*>();

    QStringList violations;
    for (const QWidget* widget : widgets) {
        if (widget != top && isPartOfAnotherControl(widget, top))
            continue;
        if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
            checkTabs(bar, violations);
        } else if (hasNoTextOfItsOwn(widget)) {
            checkPlainName(widget, labels, violations);
        } else if (qobject_cast<const QAbstractButton*>(widget)) {
            checkShownText(widget, violations);
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // A picture is not text; a label without text and without a
            // name of its own says nothing, as it shows nothing.
            if (!showsPicture(label))
                checkShownText(widget, violations);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            // An untitled group is a frame; a name may say what it holds.
            if (!group->title().isEmpty())
                checkShownText(widget, violations);
        }
    }
    return violations;
}

// Object names in the order in which the Tab key would visit them, with described() for a widget
// that has none. Visibility and enabled state are not considered, so hidden and disabled fields
// are listed too.
QStringList tabChain(const QWidget* page)
{
    QStringList chain;
    const QWidget* window = page->window();
    // The focus chain is a ring through the whole window, so the walk starts after the window and
    // ends on coming back to it. Widgets outside `page` are skipped, not taken as the end, because
    // they may lie between two of its fields.
    for (const QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        // TabFocus is tested as a bit: StrongFocus and WheelFocus contain it and count, while
        // ClickFocus does not.
        if (!page->isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus) ||
            isPartOfAnotherControl(widget, page))
            continue;
        chain << (widget->objectName().isEmpty() ? described(widget) : widget->objectName());
    }
    return chain;
}

// The one update handler the toolkit allows, shared by the spies alive.
struct AccessibleEventSink {
    // Pointers to the living spies, which are not owned: the constructor adds a spy and the
    // destructor takes it out, so receive() does not write to a destroyed one.
    static QList<AccessibleEventSpy*>& spies()
    {
        static QList<AccessibleEventSpy*> alive;
        return alive;
    }

    static void receive(QAccessibleEvent* event)
    {
        if (event->type() != QAccessible::NameChanged)
            return;
        QAccessibleInterface* face = event->accessibleInterface();
        // The name is read while the event is delivered, so each record holds the name of that
        // moment even if it changes again later.
        const QString name = face ? face->text(QAccessible::Name) : QString();
        // Every living spy records the changes of all objects; namesAnnouncedFor() does the
        // filtering.
        for (AccessibleEventSpy* spy : spies())
            spy->changes_.append({event->object(), name});
    }
};

namespace
{

// The handler in place before the first spy; the last spy to go puts it back.
QAccessible::UpdateHandler previousHandler = nullptr;

void setToolkitAccessibilityActive(bool active)
{
    // Either pointer can be null, for instance when the platform has no accessibility support;
    // then nothing is switched.
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* accessibility = platform->accessibility())
            accessibility->setActive(active);
}

} // namespace

AccessibleEventSpy::AccessibleEventSpy()
{
    // Only the first spy installs the handler. A second installation would return receive() itself
    // as the previous handler, and the original one would be lost.
    if (AccessibleEventSink::spies().isEmpty()) {
        previousHandler = QAccessible::installUpdateHandler(&AccessibleEventSink::receive);
        setToolkitAccessibilityActive(true);
    }
    AccessibleEventSink::spies().append(this);
}

AccessibleEventSpy::~AccessibleEventSpy()
{
    // The spy has to leave the list before the test for emptiness, or the last one would still
    // find itself there and the handler would not be restored.
    AccessibleEventSink::spies().removeOne(this);
    if (AccessibleEventSink::spies().isEmpty()) {
        setToolkitAccessibilityActive(false);
        QAccessible::installUpdateHandler(previousHandler);
    }
}

// Names come in the order of their events, with repeats kept. The stored object is compared by
// address and not dereferenced here, so asking is fine after the object has been destroyed.
QStringList AccessibleEventSpy::namesAnnouncedFor(const QObject* object) const
{
    QStringList names;
    for (const NameChange& change : changes_)
        if (change.object == object)
            names << change.name;
    return names;
}

} // namespace quillon::testing
