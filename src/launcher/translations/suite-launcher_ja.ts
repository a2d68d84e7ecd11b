<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>1 番目のアプリケーション</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>2 番目のアプリケーション</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Purchase</source>
        <translation>購入</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>ホーム</translation>
    </message>
</context>
</TS>
