// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/SerialPortMapping.h"

#include <QProcessEnvironment>

#include <atomic>
#include <optional>

namespace quillon::link
{

namespace
{

// The library looks up COMn's device in the variable of this name plus n.
constexpr char ComVariablePrefix[] = "COMMPRO_COM";

QMap<int, QString> readComVariables()
{
    QMap<int, QString> variables;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList keys = environment.keys();
    for (const QString& key : keys) {
        if (const std::optional<int> number = comNumberOfVariable(key))
            variables.insert(*number, environment.value(key));
    }
    return variables;
}

// Taken while static objects are built, before main(): the environment the
// user started the program with.
const QMap<int, QString> startUpVariables = readComVariables();

std::atomic<int> serialOpenError{0};

} // namespace

// Read by hand: the start-up variables are read before main(), and a regular
// expression would compile and load its engine at every start.
std::optional<int> comNumberOfVariable(QStringView name)
{
    const QLatin1String Prefix(ComVariablePrefix);
    if (!name.startsWith(Prefix))
        return std::nullopt;
    const QStringView digits = name.mid(Prefix.size());
    if (digits.isEmpty() || digits.size() > 3 || digits.front() == u'0')
        return std::nullopt;
    int number = 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        number = number * 10 + (digit.unicode() - u'0');
    }
    return number;
}

const QMap<int, QString>& startUpComVariables()
{
    return startUpVariables;
}

int lastSerialOpenError()
{
    return serialOpenError.load();
}

void rememberSerialOpenError(int error)
{
    serialOpenError.store(error);
}

} // namespace quillon::link
