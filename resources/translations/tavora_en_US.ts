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
<context>
    <name>WindowOperation</name>
    <message>
        <source>setting</source>
        <translation>Setting</translation>
    </message>
</context>
<context>
    <name>ApplicatinMediator</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Are you sure class over?</source>
        <translation>Are you sure class over?</translation>
    </message>
    <message>
        <source>leave quit</source>
        <translation>leave quit</translation>
    </message>
    <message>
        <source>temp quit</source>
        <translation>temp quit</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>tips</translation>
    </message>
    <message>
        <source>%1 action not finish, please finish it first</source>
        <translation>%1 action not finish, please finish it first</translation>
    </message>
    <message>
        <source>Are you sure to leave room?</source>
        <translation>Are you sure to leave room?</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>confirm</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
</context>
<context>
    <name>ApplicationProxy</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>your account is logged in another location,and you have been forced to login out.If it is not your own operation,your password may have been compromised.we recommend that you change your password in a timely manner.</source>
        <translation>your account is logged in another location,and you have been forced to login out.If it is not your own operation,your password may have been compromised.we recommend that you change your password in a timely manner.</translation>
    </message>
    <message>
        <source>The network is unstable, reconnecting...</source>
        <translation>The network is unstable, reconnecting...</translation>
    </message>
    <message>
        <source>leave room</source>
        <translation>leave room</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
</context>
<context>
    <name>MessageInput</name>
    <message>
        <source>chat forbid</source>
        <translation>You are forbidden to chat</translation>
    </message>
    <message>
        <source>room chat forbid</source>
        <translation>Chat is closed for everyone</translation>
    </message>
    <message>
        <source>your send is too fast！please get a rest...</source>
        <translation>You send too fast! Please take a rest...</translation>
    </message>
</context>
<context>
    <name>MessageRender</name>
    <message>
        <source>me</source>
        <translation>me</translation>
    </message>
    <message>
        <source>shielded</source>
        <translation>shielded</translation>
    </message>
</context>
<context>
    <name>PromptMessageRender</name>
    <message>
        <source>all chat closed</source>
        <translation>Chat is closed for everyone</translation>
    </message>
    <message>
        <source>all chat open</source>
        <translation>Chat is open again</translation>
    </message>
    <message>
        <source>has be forbid</source>
        <translation> is forbidden to chat</translation>
    </message>
    <message>
        <source>has be not forbid</source>
        <translation> may chat again</translation>
    </message>
</context>
</TS>
