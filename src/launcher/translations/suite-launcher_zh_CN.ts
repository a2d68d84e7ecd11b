<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>第一个应用程序</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>第二个应用程序</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Purchase</source>
        <translation>购买</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>主页</translation>
    </message>
</context>
</TS>
