<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QDefApplication</name>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>can't found the file tavora.ini or the contents of tavora.ini is wrong.</source>
        <translation>找不到 tavora.ini 文件，或者 tavora.ini 的内容有误。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>the app has been started,please close and retry</source>
        <translation>程序已经启动，请关闭后重试</translation>
    </message>
    <message>
        <source>you are a student, and please use the student client!</source>
        <translation>您是学生，请使用学生客户端！</translation>
    </message>
    <message>
        <source>you are a teacher, and please use the teacher client!</source>
        <translation>您是老师，请使用老师客户端！</translation>
    </message>
    <message>
        <source>error,please restart the application.</source>
        <translation>程序出错，请重新启动程序。</translation>
    </message>
</context>
<context>
    <name>DealTaskBarHiddenWidget</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>You have turned on the system taskbar auto-hide feature, which may interfere playback recording. Click&quot;auto-hide off&quot;,we will turn off the auto-hide.</source>
        <translation>您开启了系统任务栏自动隐藏功能，这可能会影响回放录制。点击“关闭自动隐藏”，我们将为您关闭任务栏的自动隐藏。</translation>
    </message>
    <message>
        <source>Auto-hide off</source>
        <translation>关闭自动隐藏</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
</TS>
