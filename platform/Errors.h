/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The errors that end a handler and reach the general error report. Each
// carries the exact text the user is shown.

#include <QString>
#include <stdexcept>

namespace platform
{

class AppError : public std::runtime_error
{
  public:
    explicit AppError(const QString& text);
    QString text() const { return text_; }

  private:
    QString text_;
};

// "'%s' is not a valid integer value"
class ConversionError : public AppError
{
  public:
    explicit ConversionError(const QString& offendingText);
};

// "Range check error"
class RangeError : public AppError
{
  public:
    RangeError();
};

// "Ip is error ,please reimport!"
class IpError : public AppError
{
  public:
    IpError();
};

// "Unable to write to %s" with the file's full path
class WriteError : public AppError
{
  public:
    explicit WriteError(const QString& fullPath);
};

} // namespace platform
