/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The window's device search: link/'s search on a thread of its own, so the
// window keeps painting and answering while addresses are probed; findings
// arrive as queued signals on the window's thread.

#include "dialogs/DeviceSearch.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace app
{

class LinkDeviceSearch : public dialogs::DeviceSearch
{
    Q_OBJECT

  public:
    // The most addresses one search covers.
    static constexpr quint64 MaxAddresses = 4096;
    static constexpr int Jobs = 256;
    static constexpr int TimeoutMs = 1000;

    explicit LinkDeviceSearch(QObject* parent = nullptr);
    // Stops a search in progress and waits for its probes (each bounded).
    ~LinkDeviceSearch() override;

    QString start(const dialogs::SearchRequest& request) override;
    void stop() override;
    bool running() const override { return running_; }

  signals:
    void searchEnded(quint64 done, quint64 total, quint64 devices, bool stopped);

  private:
    void ended(quint64 done, quint64 total, quint64 devices, bool stopped);

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};

} // namespace app
