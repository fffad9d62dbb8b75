#include "link/SerialPortMapping.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <atomic>

namespace
{

QMap<int, QString> readComVariables()
{
    static const QRegularExpression name(QStringLiteral("^COMMPRO_COM([1-9][0-9]{0,2})$"));
    QMap<int, QString> variables;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList keys = environment.keys();
    for (const QString& key : keys) {
        const QRegularExpressionMatch match = name.match(key);
        if (match.hasMatch())
            variables.insert(match.captured(1).toInt(), environment.value(key));
    }
    return variables;
}

// Taken while static objects are built, before main() and before any
// mapping of ours can be mistaken for the user's.
const QMap<int, QString> startUpVariables = readComVariables();

QSet<int>& mappedByUs()
{
    static QSet<int> numbers;
    return numbers;
}

std::atomic<int> serialOpenError{0};

} // namespace

const QMap<int, QString>& startUpComVariables()
{
    return startUpVariables;
}

void mapComPort(int comNumber, const QString& device)
{
    // An empty variable means nothing to the library either.
    if (!startUpVariables.value(comNumber).isEmpty())
        return;
    const QByteArray variable = "COMMPRO_COM" + QByteArray::number(comNumber);
    if (!device.isEmpty()) {
        qputenv(variable.constData(), device.toLocal8Bit());
        mappedByUs().insert(comNumber);
    } else if (mappedByUs().remove(comNumber)) {
        qunsetenv(variable.constData());
    }
}

int lastSerialOpenError()
{
    return serialOpenError.load();
}

void rememberSerialOpenError(int error)
{
    serialOpenError.store(error);
}
