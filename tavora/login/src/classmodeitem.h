// One offered class-recording mode of the class-mode dialog: its button and its pictures.
#pragma once

#include <QString>

class ClickableLabel;

struct ClassModeItem
{
    int mode = 0;                      // a GlobalEnum::ClassRecordingMode
    ClickableLabel *button = nullptr;  // owned by the dialog
    QString selectedImage;             // shown alone while the item is selected
    QString unselectedImage;           // shown under the caption otherwise
    QString text;
};
