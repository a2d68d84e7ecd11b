<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>Première application</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>Deuxième application</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Purchase</source>
        <translation>Acheter</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Accueil</translation>
    </message>
</context>
</TS>
