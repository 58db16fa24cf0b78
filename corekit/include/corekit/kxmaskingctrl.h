// The one screen mask of the process: a picture over the top window while popups want it dimmed.
#pragma once

#include <corekit/corekit_global.h>

#include <QPointer>
#include <QSet>

class QLabel;
class QWidget;

// The mask keeps the size of its window at creation; it is a child of that window and goes
// with it. Not a QObject: owners are opaque pointers.
class COREKIT_EXPORT KXMaskingCtrl
{
public:
    // Created on the first call over the window given then (which must be a real window); later
    // calls return the same instance whatever they pass. Without an instance a null window
    // gives null, so that releasing the mask never creates one.
    static KXMaskingCtrl *getInstance(QWidget *window);
    // Destroys the instance (the mask widget stays with its window); the next getInstance
    // builds a new mask over the window it is given.
    static void deleteInstance();

    // Adds the owner, raises the mask above its siblings and shows it.
    void showMasking(void *owner);
    // Removes the owner; hides the mask when no owner is left, or at once for a null owner.
    void hideMasking(void *owner);
    QWidget *getMaskWidget();

private:
    explicit KXMaskingCtrl(QWidget *window);
    ~KXMaskingCtrl();

    QPointer<QLabel> m_pMask;
    QSet<void *> m_owners;

    static KXMaskingCtrl *m_pInstance;
};
