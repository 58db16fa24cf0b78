<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FloatWidget</name>
    <message>
        <source>info</source>
        <translation>Pushing</translation>
    </message>
    <message>
        <source>lostRate:</source>
        <translation>Loss: </translation>
    </message>
    <message>
        <source>delay:</source>
        <translation>Delay: </translation>
    </message>
    <message>
        <source>delay bad</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>connected:</source>
        <translation>Link: </translation>
    </message>
    <message>
        <source>con_succuss</source>
        <translation>up</translation>
    </message>
    <message>
        <source>con_fail</source>
        <translation>down</translation>
    </message>
    <message>
        <source>bandwidth:</source>
        <translation>Rate: </translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>(record:%1)</source>
        <translation>(rec %1)</translation>
    </message>
    <message>
        <source>on</source>
        <translation>on</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>%1Cpu:%2, %3Mem:%4</source>
        <translation>%1 cpu %2, %3 mem %4</translation>
    </message>
    <message>
        <source>totalCpu:%1</source>
        <translation>all cpu %1</translation>
    </message>
</context>
<context>
    <name>pusher</name>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>suspend!</source>
        <translation>Waiting to push</translation>
    </message>
    <message>
        <source>recording!</source>
        <translation>Pushing the class</translation>
    </message>
    <message>
        <source>pusher crash!restarting...</source>
        <translation>The pusher crashed and is starting again...</translation>
    </message>
</context>
<context>
    <name>WorkerThread</name>
    <message>
        <source>get RunQUICProxy error.</source>
        <translation>The QUIC relay could not be loaded.</translation>
    </message>
</context>
</TS>
