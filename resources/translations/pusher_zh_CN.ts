<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FloatWidget</name>
    <message>
        <source>info</source>
        <translation>推流中</translation>
    </message>
    <message>
        <source>lostRate:</source>
        <translation>丢包率：</translation>
    </message>
    <message>
        <source>delay:</source>
        <translation>延迟：</translation>
    </message>
    <message>
        <source>delay bad</source>
        <translation>无响应</translation>
    </message>
    <message>
        <source>connected:</source>
        <translation>连接：</translation>
    </message>
    <message>
        <source>con_succuss</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>con_fail</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>bandwidth:</source>
        <translation>带宽：</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待推流</translation>
    </message>
    <message>
        <source>(record:%1)</source>
        <translation>(录制:%1)</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>%1Cpu:%2, %3Mem:%4</source>
        <translation>%1 CPU %2，%3 内存 %4</translation>
    </message>
    <message>
        <source>totalCpu:%1</source>
        <translation>总 CPU %1</translation>
    </message>
</context>
<context>
    <name>pusher</name>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>suspend!</source>
        <translation>等待推流</translation>
    </message>
    <message>
        <source>recording!</source>
        <translation>正在推流</translation>
    </message>
    <message>
        <source>pusher crash!restarting...</source>
        <translation>推流程序崩溃，正在重新启动……</translation>
    </message>
</context>
<context>
    <name>WorkerThread</name>
    <message>
        <source>get RunQUICProxy error.</source>
        <translation>无法加载 QUIC 中继。</translation>
    </message>
</context>
</TS>
