<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QDefApplication</name>
    <message>
        <source>warning</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>can't found the file tavora.ini or the contents of tavora.ini is wrong.</source>
        <translation>can't found the file tavora.ini or the contents of tavora.ini is wrong.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>the app has been started,please close and retry</source>
        <translation>the app has been started,please close and retry</translation>
    </message>
    <message>
        <source>you are a student, and please use the student client!</source>
        <translation>you are a student, and please use the student client!</translation>
    </message>
    <message>
        <source>you are a teacher, and please use the teacher client!</source>
        <translation>you are a teacher, and please use the teacher client!</translation>
    </message>
    <message>
        <source>error,please restart the application.</source>
        <translation>error,please restart the application.</translation>
    </message>
</context>
<context>
    <name>DealTaskBarHiddenWidget</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>You have turned on the system taskbar auto-hide feature, which may interfere playback recording. Click&quot;auto-hide off&quot;,we will turn off the auto-hide.</source>
        <translation>You have turned on the system taskbar auto-hide feature, which may interfere playback recording. Click&quot;auto-hide off&quot;,we will turn off the auto-hide.</translation>
    </message>
    <message>
        <source>Auto-hide off</source>
        <translation>Auto-hide off</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
</TS>
