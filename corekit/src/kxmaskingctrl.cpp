// The screen mask over the top window and the owners that keep it shown.
#include <corekit/kxmaskingctrl.h>

#include <QLabel>
#include <QPixmap>

KXMaskingCtrl *KXMaskingCtrl::m_pInstance = nullptr;

KXMaskingCtrl::KXMaskingCtrl(QWidget *window)
{
    auto *mask = new QLabel(window);
    mask->setAttribute(Qt::WA_TranslucentBackground);
    mask->setWindowFlags(Qt::FramelessWindowHint); // a hint only: it stays a child widget
    // Sized once: the mask does not follow later size changes of the window.
    mask->setPixmap(QPixmap(QStringLiteral(":/res/mask.png"))
                        .scaled(window->width(), window->height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    mask->resize(window->width(), window->height());
    mask->move(0, 0);
    mask->hide();
    m_pMask = mask;
}

KXMaskingCtrl::~KXMaskingCtrl() = default;

KXMaskingCtrl *KXMaskingCtrl::getInstance(QWidget *window)
{
    if (!m_pInstance && window)
        m_pInstance = new KXMaskingCtrl(window);
    return m_pInstance;
}

void KXMaskingCtrl::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

void KXMaskingCtrl::showMasking(void *owner)
{
    m_owners.insert(owner);
    if (m_pMask) {
        m_pMask->raise();
        m_pMask->show();
    }
}

void KXMaskingCtrl::hideMasking(void *owner)
{
    m_owners.remove(owner);
    if ((m_owners.isEmpty() || !owner) && m_pMask)
        m_pMask->hide();
}

QWidget *KXMaskingCtrl::getMaskWidget()
{
    return m_pMask;
}
