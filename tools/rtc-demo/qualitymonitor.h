// Shows the partner's quality samples in one line; takes (and frees) the records it is handed, as
// the class statistics do.
#pragma once

#include <pulsekit/mediator.h>

#include <QString>

#include <functional>

class QualityMonitor : public Mediator
{
public:
    explicit QualityMonitor(std::function<void(const QString &)> show);
    ~QualityMonitor() override;

    void handleNotification(INotification *notification) override;

private:
    void update();

    std::function<void(const QString &)> m_show;
    int m_tx = 0, m_rx = 0, m_lastmile = 0, m_sentKbps = -1, m_sentFps = -1;
    QString m_heard;
};
