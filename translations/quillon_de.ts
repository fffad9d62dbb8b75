<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutQuillon</name>
    <message>
        <source>About Quillon</source>
        <translation>Über Quillon</translation>
    </message>
    <message>
        <source>Quillon %1</source>
        <translation>Quillon %1</translation>
    </message>
    <message>
        <source>Licence: the programs quillon, quillon-cli and quillon-terminal are free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later); the device library libcommpro is under the GNU Lesser General Public License, version 2.1 or later (LGPL-2.1-or-later).</source>
        <translation>Lizenz: Die Programme quillon, quillon-cli und quillon-terminal sind freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later); die Gerätebibliothek libcommpro steht unter der GNU Lesser General Public License, Version 2.1 oder später (LGPL-2.1-or-later).</translation>
    </message>
    <message>
        <source>Settings (options.ini, IPconfig.ini): %1</source>
        <translation>Einstellungen (options.ini, IPconfig.ini): %1</translation>
    </message>
    <message>
        <source>History of applied changes: %1</source>
        <translation>Verlauf der übertragenen Änderungen: %1</translation>
    </message>
    <message>
        <source>Language: %1 (QUILLON_LANGUAGE or Language= in options.ini chooses another)</source>
        <translation>Sprache: %1 (QUILLON_LANGUAGE oder Language= in options.ini wählt eine andere)</translation>
    </message>
    <message>
        <source>Manual pages: man quillon, man quillon-cli, man quillon-terminal</source>
        <translation>Handbuchseiten: man quillon, man quillon-cli, man quillon-terminal</translation>
    </message>
    <message>
        <source>Rehearse without a device: run quillon-terminal --listen 127.0.0.1:4370 --journal terminal-journal.log in a terminal, set the &quot;connect config&quot; page to IP 127.0.0.1 and port 4370, and use Quillon as usual; the journal lists every request it sent. man quillon-terminal tells how the simulated device can also play faults or stand in for a serial line.</source>
        <translation>Üben ohne Gerät: Starten Sie in einem Terminal quillon-terminal --listen 127.0.0.1:4370 --journal terminal-journal.log, stellen Sie auf der Seite „Verbindung“ IP 127.0.0.1 und Port 4370 ein und verwenden Sie Quillon wie gewohnt; das Journal listet jede gesendete Anfrage auf. man quillon-terminal beschreibt, wie das simulierte Gerät auch Fehler vorspielen oder eine serielle Leitung ersetzen kann.</translation>
    </message>
    <message>
        <source>Sets the GPRS modem and authentication server options of a networked terminal device, one device at a time.</source>
        <translation>Stellt das GPRS-Modem und den Authentifizierungsserver eines vernetzten Terminals ein, ein Gerät nach dem anderen.</translation>
    </message>
</context>
<context>
    <name>AccessPoints</name>
    <message>
        <source>The carrier list %1 is missing: install the package %2</source>
        <translation>Die Anbieterliste %1 fehlt: Installieren Sie das Paket %2</translation>
    </message>
    <message>
        <source>The carrier list %1 cannot be read: reinstall the package %2</source>
        <translation>Die Anbieterliste %1 kann nicht gelesen werden: Installieren Sie das Paket %2 neu</translation>
    </message>
    <message>
        <source>The carrier list is damaged (%1): reinstall the package %2</source>
        <translation>Die Anbieterliste ist beschädigt (%1): Installieren Sie das Paket %2 neu</translation>
    </message>
    <message>
        <source>%1 holds characters the device cannot take: %2</source>
        <translation>%1 enthält Zeichen, die das Gerät nicht annimmt: %2</translation>
    </message>
    <message>
        <source>%1 has %2 characters; the field takes %3</source>
        <translation>%1 hat %2 Zeichen; das Feld fasst %3</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
</context>
<context>
    <name>BatchShortfall</name>
    <message>
        <source>%1 and %2 more</source>
        <extracomment>A list of keys cut short: &quot;APN, User, Password and 4 more&quot;</extracomment>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>Stopped after %1 of %2</source>
        <extracomment>Where a stopped batch ended: &quot;Stopped after 2 of 17&quot; (options)</extracomment>
        <translation>Angehalten nach %1 von %2</translation>
    </message>
    <message>
        <source>The device refused %1.</source>
        <translation>Das Gerät hat %1 abgelehnt.</translation>
    </message>
    <message>
        <source>No answer for %1: the link may be lost.</source>
        <translation>Keine Antwort für %1: Die Verbindung ist möglicherweise unterbrochen.</translation>
    </message>
    <message>
        <source>%1 of %2 entries were handled.</source>
        <translation>%1 von %2 Einträgen wurden verarbeitet.</translation>
    </message>
</context>
<context>
    <name>ChooseAccessPoint</name>
    <message>
        <source>user name and password</source>
        <translation>Benutzername und Passwort</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Access point</source>
        <translation>Zugangspunkt</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Tarif</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>Verwendung</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Choose access point</source>
        <translation>Zugangspunkt wählen</translation>
    </message>
    <message>
        <source>Search country, carrier, plan or APN</source>
        <translation>Land, Anbieter, Tarif oder APN suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Show MMS and other access points</source>
        <translation>MMS- und andere Zugangspunkte zeigen</translation>
    </message>
    <message>
        <source>Access points</source>
        <translation>Zugangspunkte</translation>
    </message>
    <message>
        <source>APN:</source>
        <translation>APN:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentifizierung:</translation>
    </message>
    <message>
        <source>DNS servers:</source>
        <translation>DNS-Server:</translation>
    </message>
    <message>
        <source>Network codes (MCC/MNC):</source>
        <translation>Netzkennungen (MCC/MNC):</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Verwenden</translation>
    </message>
    <message>
        <source>My access point is not listed</source>
        <translation>Mein Zugangspunkt fehlt</translation>
    </message>
    <message>
        <source>(not given)</source>
        <translation>(nicht angegeben)</translation>
    </message>
    <message>
        <source>(from the network)</source>
        <translation>(vom Netz)</translation>
    </message>
    <message>
        <source>
Nothing is filled in: a cut value would not connect.</source>
        <translation>
Nichts wird eingetragen: Ein gekürzter Wert würde keine Verbindung herstellen.</translation>
    </message>
</context>
<context>
    <name>CompareWithDevice</name>
    <message>
        <source>same</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>verschieden</translation>
    </message>
    <message>
        <source>not on device</source>
        <translation>nicht auf dem Gerät</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>&quot;Use device values&quot; leaves these fields as they are: %1.</source>
        <translation>„Gerätewerte verwenden“ lässt diese Felder unverändert: %1.</translation>
    </message>
    <message>
        <source>Save device values</source>
        <translation>Gerätewerte speichern</translation>
    </message>
    <message>
        <source>Profiles (*.ini);;All files (*)</source>
        <translation>Profile (*.ini);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Compare with device</source>
        <translation>Mit Gerät vergleichen</translation>
    </message>
    <message>
        <source>Use device values</source>
        <translation>Gerätewerte verwenden</translation>
    </message>
    <message>
        <source>Save device values…</source>
        <translation>Gerätewerte speichern…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The link was lost after %1 of %2 reads; the options not read say &quot;unreadable&quot;.</source>
        <translation>Die Verbindung brach nach %1 von %2 Lesevorgängen ab; bei den nicht gelesenen Optionen steht „nicht lesbar“.</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>On device</source>
        <translation>Auf dem Gerät</translation>
    </message>
    <message>
        <source>On this page</source>
        <translation>Auf dieser Seite</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>status %1: %2</source>
        <translation>Status %1: %2</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>Status %1</translation>
    </message>
    <message>
        <source>(hidden)</source>
        <translation>(verborgen)</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert unter %1</translation>
    </message>
</context>
<context>
    <name>ConnectPage</name>
    <message>
        <source>&amp;IP</source>
        <translation>&amp;IP</translation>
    </message>
    <message>
        <source>Device IP address</source>
        <translation>IP-Adresse des Geräts</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Suchen…</translation>
    </message>
    <message>
        <source>Search the network or the serial ports for devices</source>
        <translation>Netzwerk oder serielle Schnittstellen nach Geräten durchsuchen</translation>
    </message>
    <message>
        <source>&amp;port</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Device TCP port</source>
        <translation>TCP-Port des Geräts</translation>
    </message>
    <message>
        <source>&amp;DeviceID</source>
        <translation>&amp;Gerätenummer</translation>
    </message>
    <message>
        <source>Device number</source>
        <translation>Gerätenummer</translation>
    </message>
    <message>
        <source>&amp;COMPort</source>
        <translation>&amp;COM-Port</translation>
    </message>
    <message>
        <source>Serial port name prefix</source>
        <translation>Namensvorsilbe der seriellen Schnittstelle</translation>
    </message>
    <message>
        <source>Serial port number</source>
        <translation>Nummer der seriellen Schnittstelle</translation>
    </message>
    <message>
        <source>P&amp;ort:</source>
        <translation>A&amp;dapter:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Adapter:</translation>
    </message>
    <message>
        <source>&amp;BaudRate</source>
        <translation>&amp;Baudrate</translation>
    </message>
    <message>
        <source>Serial baud rate</source>
        <translation>Baudrate der seriellen Leitung</translation>
    </message>
    <message>
        <source>Serial port status</source>
        <translation>Zustand der seriellen Schnittstelle</translation>
    </message>
    <message>
        <source>Connect over TCP/IP</source>
        <translation>Über TCP/IP verbinden</translation>
    </message>
    <message>
        <source>TCP/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>Connect over a serial line (RS232)</source>
        <translation>Über eine serielle Leitung (RS232) verbinden</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>Test the connection to the device</source>
        <translation>Die Verbindung zum Gerät prüfen</translation>
    </message>
    <message>
        <source>connect test</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Unused field</source>
        <translation>Unbenutztes Feld</translation>
    </message>
    <message>
        <source>The environment the program started with names this port; it wins over a choice here.</source>
        <translation>Die Umgebung, mit der das Programm gestartet wurde, nennt diesen Port; sie hat Vorrang vor einer Auswahl hier.</translation>
    </message>
    <message>
        <source>DeviceID can not be null,you must input it,please!</source>
        <translation>Die Gerätenummer darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>Port can not be null,you must input it,please!</source>
        <translation>Der Port darf nicht leer sein, bitte geben Sie ihn ein!</translation>
    </message>
    <message>
        <source>COMPort can not be null,you must input it,please!</source>
        <translation>Der COM-Port darf nicht leer sein, bitte geben Sie ihn ein!</translation>
    </message>
    <message>
        <source>BaudRate can not be null,you must input it,please!</source>
        <translation>Die Baudrate darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>connect fail,pls Reconfig</source>
        <translation>Verbindung fehlgeschlagen, bitte Einstellungen prüfen</translation>
    </message>
    <message>
        <source>connect successfully</source>
        <translation>Verbindung hergestellt</translation>
    </message>
</context>
<context>
    <name>FindDevices</name>
    <message>
        <source>A search is running.</source>
        <translation>Eine Suche läuft bereits.</translation>
    </message>
    <message>
        <source>Give a range to search, or tick &quot;Serial ports&quot;.</source>
        <translation>Geben Sie einen Bereich an oder kreuzen Sie „Serielle Schnittstellen“ an.</translation>
    </message>
    <message>
        <source>The range holds %1 addresses, more than %2: narrow it.</source>
        <translation>Der Bereich umfasst %1 Adressen, mehr als %2: Bitte schränken Sie ihn ein.</translation>
    </message>
    <message>
        <source>%1 baud</source>
        <translation>%1 Baud</translation>
    </message>
    <message>
        <source>Find devices</source>
        <translation>Geräte suchen</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>IPv4 addresses, CIDR ranges (10.20.0.0/24) or ranges (10.20.0.10-10.20.0.60), separated by blanks</source>
        <translation>IPv4-Adressen, CIDR-Bereiche (10.20.0.0/24) oder Bereiche (10.20.0.10-10.20.0.60), durch Leerzeichen getrennt</translation>
    </message>
    <message>
        <source>Found devices</source>
        <translation>Gefundene Geräte</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>OS</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein.</translation>
    </message>
    <message>
        <source>The device number must be a number from 0 to 65535.</source>
        <translation>Die Gerätenummer muss eine Zahl von 0 bis 65535 sein.</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Searching: %1 of %2, %3 found</source>
        <translation>Suche: %1 von %2, %3 gefunden</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 searched, %3 found</source>
        <translation>Angehalten: %1 von %2 durchsucht, %3 gefunden</translation>
    </message>
    <message>
        <source>Done: %1 searched, %2 found</source>
        <translation>Fertig: %1 durchsucht, %2 gefunden</translation>
    </message>
    <message>
        <source>device</source>
        <extracomment>A search hit that answered as a device</extracomment>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>no session</source>
        <extracomment>A search hit that answered but opened no session</extracomment>
        <translation>keine Sitzung</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>&amp;Range</source>
        <translation>&amp;Bereich</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>&amp;Device number</source>
        <translation>&amp;Gerätenummer</translation>
    </message>
    <message>
        <source>e.g. 192.168.1.0/24 or 10.20.0.10-10.20.0.60</source>
        <translation>z. B. 192.168.1.0/24 oder 10.20.0.10-10.20.0.60</translation>
    </message>
    <message>
        <source>S&amp;erial ports</source>
        <translation>S&amp;erielle Schnittstellen</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Use</source>
        <translation>&amp;Verwenden</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft …</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Wird angehalten …</translation>
    </message>
</context>
<context>
    <name>IPConfig</name>
    <message>
        <source>notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Do not set first octet of address to 255 or 127!</source>
        <translation>Das erste Oktett der Adresse darf nicht 255 oder 127 sein!</translation>
    </message>
</context>
<context>
    <name>LinkOpenFailure</name>
    <message>
        <source>refused (nothing listens there)</source>
        <translation>abgewiesen (dort wartet kein Dienst)</translation>
    </message>
    <message>
        <source>no route to the address</source>
        <translation>keine Route zur Adresse</translation>
    </message>
    <message>
        <source>no answer (connected, but the device did not reply)</source>
        <translation>keine Antwort (verbunden, aber das Gerät antwortete nicht)</translation>
    </message>
    <message>
        <source>time-out (the connection went unanswered)</source>
        <translation>Zeitüberschreitung (der Verbindungsaufbau blieb unbeantwortet)</translation>
    </message>
    <message>
        <source>the device refused the session</source>
        <translation>das Gerät hat die Sitzung abgelehnt</translation>
    </message>
    <message>
        <source>the line was lost while the session opened</source>
        <translation>die Leitung brach beim Aufbau der Sitzung ab</translation>
    </message>
    <message>
        <source>the serial port is not there</source>
        <translation>die serielle Schnittstelle ist nicht vorhanden</translation>
    </message>
    <message>
        <source>no permission to open the serial port</source>
        <translation>keine Berechtigung, die serielle Schnittstelle zu öffnen</translation>
    </message>
    <message>
        <source>the serial port is in use by another program</source>
        <translation>die serielle Schnittstelle wird von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>that is not a serial port</source>
        <translation>das ist keine serielle Schnittstelle</translation>
    </message>
    <message>
        <source>the address, device number or speed is not usable</source>
        <translation>Adresse, Gerätenummer oder Geschwindigkeit sind nicht verwendbar</translation>
    </message>
    <message>
        <source>the device</source>
        <translation>das Gerät</translation>
    </message>
    <message>
        <source>can not reach %1: %2</source>
        <extracomment>%1 is an address (&quot;127.0.0.1 port 4370&quot;) or &quot;the device&quot;, %2 the cause</extracomment>
        <translation>%1 nicht erreichbar: %2</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>can not connect with device</source>
        <translation>Keine Verbindung zum Gerät möglich</translation>
    </message>
    <message>
        <source>Ip is vice,please reimport!</source>
        <translation>Die IP-Adresse ist unvollständig, bitte neu eingeben!</translation>
    </message>
    <message>
        <source>Ip is error ,please reimport!</source>
        <translation>Die IP-Adresse ist ungültig, bitte neu eingeben!</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Range check error</source>
        <translation>Bereichsprüfungsfehler</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
</context>
<context>
    <name>ModemChecks</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>not Set IPaddress!</source>
        <translation>Keine IP-Adresse eingegeben!</translation>
    </message>
    <message>
        <source>DNSIP not null</source>
        <translation>Die DNS-IP darf nicht leer sein</translation>
    </message>
    <message>
        <source>URL  not null</source>
        <translation>Die URL darf nicht leer sein</translation>
    </message>
    <message>
        <source>AutoUPLogTime can not be null,you must input it,please!</source>
        <translation>Das Upload-Intervall darf nicht leer sein, bitte geben Sie es ein!</translation>
    </message>
    <message>
        <source>AutoUPLogTime must bigger than 0</source>
        <translation>Das Upload-Intervall muss größer als 0 sein</translation>
    </message>
    <message>
        <source>DialNumber can not be null,you must input it,please!</source>
        <translation>Die Einwahlnummer darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>RedialTimeInterval not be null,you must input it,please!</source>
        <translation>Der Abstand der Wahlwiederholungen darf nicht leer sein, bitte geben Sie ihn ein!</translation>
    </message>
    <message>
        <source>RedialCount can not be null,you must input it,please!</source>
        <translation>Die Anzahl der Wahlwiederholungen darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>RedialTimeInterval is between 1 minute and 60 minute</source>
        <translation>Der Abstand der Wahlwiederholungen liegt zwischen 1 und 60 Minuten</translation>
    </message>
    <message>
        <source>RedialCount is between 10 and  1 </source>
        <translation>Die Anzahl der Wahlwiederholungen liegt zwischen 1 und 10</translation>
    </message>
    <message>
        <source>%1 can not be null,you must input it,please!</source>
        <translation>%1 darf nicht leer sein, bitte geben Sie einen Wert ein!</translation>
    </message>
    <message>
        <source>%1 is between %2 and %3</source>
        <translation>%1 muss zwischen %2 und %3 liegen</translation>
    </message>
</context>
<context>
    <name>ModemPage</name>
    <message>
        <source>MODEMT&amp;ype:</source>
        <translation>Modem&amp;typ:</translation>
    </message>
    <message>
        <source>Modem type</source>
        <translation>Modemtyp</translation>
    </message>
    <message>
        <source>Conn&amp;ectMODEM:</source>
        <translation>Modem &amp;verbinden:</translation>
    </message>
    <message>
        <source>Connect the modem</source>
        <translation>Das Modem verbinden</translation>
    </message>
    <message>
        <source>DialConfig</source>
        <extracomment>Group title: the modem&apos;s dial-up settings</extracomment>
        <translation>Einwahl</translation>
    </message>
    <message>
        <source>&amp;APN:</source>
        <translation>&amp;APN:</translation>
    </message>
    <message>
        <source>Access point name (APN)</source>
        <translation>Name des Zugangspunkts (APN)</translation>
    </message>
    <message>
        <source>&amp;UserName:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Modem user name</source>
        <translation>Benutzername für das Modem</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Modem password</source>
        <translation>Passwort für das Modem</translation>
    </message>
    <message>
        <source>Dial number</source>
        <translation>Einwahlnummer</translation>
    </message>
    <message>
        <source>It can not  be null,you must input the num</source>
        <translation>Darf nicht leer sein, bitte geben Sie die Nummer ein</translation>
    </message>
    <message>
        <source>&amp;RedialTimeInterval:</source>
        <translation>Wahlwiederholung &amp;alle:</translation>
    </message>
    <message>
        <source>Redial interval in minutes</source>
        <translation>Abstand der Wahlwiederholungen in Minuten</translation>
    </message>
    <message>
        <source>min 1 minute,max 60 minute</source>
        <translation>mindestens 1, höchstens 60 Minuten</translation>
    </message>
    <message>
        <source>M</source>
        <extracomment>Unit after a field: minutes</extracomment>
        <translation>min</translation>
    </message>
    <message>
        <source>Redial count</source>
        <translation>Anzahl der Wahlwiederholungen</translation>
    </message>
    <message>
        <source>min 1,max 10 </source>
        <translation>mindestens 1, höchstens 10</translation>
    </message>
    <message>
        <source>Use an authentication server</source>
        <translation>Einen Authentifizierungsserver verwenden</translation>
    </message>
    <message>
        <source>IsSetAuthServer</source>
        <extracomment>Check box: whether the device checks in with an authentication server</extracomment>
        <translation>Authentifizierungsserver verwenden</translation>
    </message>
    <message>
        <source>SetAuthServer</source>
        <translation>Authentifizierungsserver</translation>
    </message>
    <message>
        <source>&amp;KeepLive:</source>
        <translation>Verbindung &amp;halten:</translation>
    </message>
    <message>
        <source>Keep the modem link alive</source>
        <translation>Die Modemverbindung dauerhaft halten</translation>
    </message>
    <message>
        <source>If you select yes,The MODEM will keep connect</source>
        <translation>Bei „Y“ bleibt das Modem ständig verbunden</translation>
    </message>
    <message>
        <source>AutoUPLo&amp;gTime:</source>
        <translation>&amp;Upload-Intervall:</translation>
    </message>
    <message>
        <source>Automatic upload interval for the log</source>
        <translation>Intervall für das automatische Hochladen des Protokolls</translation>
    </message>
    <message>
        <source>Auto upload log period/time</source>
        <translation>Zeitraum für das automatische Hochladen des Protokolls</translation>
    </message>
    <message>
        <source>S</source>
        <extracomment>Unit after a field: seconds</extracomment>
        <translation>s</translation>
    </message>
    <message>
        <source>ServerC&amp;heckMode:</source>
        <translation>Prüf&amp;modus:</translation>
    </message>
    <message>
        <source>Authentication server check mode</source>
        <translation>Prüfmodus des Authentifizierungsservers</translation>
    </message>
    <message>
        <source>If select LAN,it will send UDP pack to server and check server,else,it only check local network card</source>
        <translation>Bei LAN werden UDP-Pakete an den Server gesendet und der Server geprüft, sonst nur die lokale Netzwerkkarte</translation>
    </message>
    <message>
        <source>AuthServerRE&amp;Q:</source>
        <translation>Anfra&amp;geintervall:</translation>
    </message>
    <message>
        <source>Authentication server request interval</source>
        <translation>Anfrageintervall des Authentifizierungsservers</translation>
    </message>
    <message>
        <source>the interval to Check net</source>
        <translation>Das Intervall der Netzprüfung</translation>
    </message>
    <message>
        <source>Authentication server time-out</source>
        <translation>Zeitlimit des Authentifizierungsservers</translation>
    </message>
    <message>
        <source>The interval to check if time out</source>
        <translation>Die Zeit, nach der eine Anfrage als gescheitert gilt</translation>
    </message>
    <message>
        <source>AuthServerIPType</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Server given by its IP address</source>
        <translation>Server über seine IP-Adresse angegeben</translation>
    </message>
    <message>
        <source>IPType</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Server given by DNS and URL</source>
        <translation>Server über DNS und URL angegeben</translation>
    </message>
    <message>
        <source>DNSType</source>
        <translation>DNS-Name</translation>
    </message>
    <message>
        <source>AuthSer&amp;verIP:</source>
        <translation>Ser&amp;ver-IP:</translation>
    </message>
    <message>
        <source>Authentication server IP address</source>
        <translation>IP-Adresse des Authentifizierungsservers</translation>
    </message>
    <message>
        <source>&amp;DNS:</source>
        <translation>&amp;DNS:</translation>
    </message>
    <message>
        <source>DNS server IP address</source>
        <translation>IP-Adresse des DNS-Servers</translation>
    </message>
    <message>
        <source>UR&amp;L:</source>
        <translation>UR&amp;L:</translation>
    </message>
    <message>
        <source>Authentication server URL</source>
        <translation>URL des Authentifizierungsservers</translation>
    </message>
    <message>
        <source>Set the modem options on the device</source>
        <translation>Die Modemoptionen auf das Gerät übertragen</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <extracomment>Button: writes the page&apos;s options to the device, which then restarts</extracomment>
        <translation>&amp;Übertragen</translation>
    </message>
    <message>
        <source>Co&amp;mpare…</source>
        <translation>Ver&amp;gleichen…</translation>
    </message>
    <message>
        <source>Compare with device</source>
        <translation>Mit Gerät vergleichen</translation>
    </message>
    <message>
        <source>Read the device&apos;s modem options and compare them with this page; nothing is written</source>
        <translation>Die Modemoptionen des Geräts lesen und mit dieser Seite vergleichen; es wird nichts geschrieben</translation>
    </message>
    <message>
        <source>H&amp;istory…</source>
        <translation>V&amp;erlauf…</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Verlauf…</translation>
    </message>
    <message>
        <source>What each Set to this device replaced; the values can be put back on the page</source>
        <translation>Was jede Übertragung an dieses Gerät ersetzt hat; die Werte lassen sich auf die Seite zurückholen</translation>
    </message>
    <message>
        <source>What each Set to this device replaced; nothing is read from or written to the device</source>
        <translation>Was jede Übertragung an dieses Gerät ersetzt hat; vom Gerät wird nichts gelesen und nichts geschrieben</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Das Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Choose the carrier&apos;s access point</source>
        <translation>Den Zugangspunkt des Anbieters wählen</translation>
    </message>
    <message>
        <source>Choose access point</source>
        <translation>Zugangspunkt wählen</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Set fail!</source>
        <translation>Übertragung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Set successfully!<byte value="xd"/><byte value="xd"/>Device will Restart...</source>
        <translation>Erfolgreich übertragen!<byte value="xd"/><byte value="xd"/>Das Gerät startet neu …</translation>
    </message>
    <message>
        <source>Put back from the history</source>
        <translation>Aus dem Verlauf zurückgeholt</translation>
    </message>
    <message>
        <source>This copy of the program keeps no history.</source>
        <translation>Diese Programmkopie führt keinen Verlauf.</translation>
    </message>
    <message>
        <source>RedialTimeInterval not can exceed 60 minute</source>
        <translation>Der Abstand der Wahlwiederholungen darf 60 Minuten nicht überschreiten</translation>
    </message>
    <message>
        <source>RedialCount not can exceed 10 </source>
        <translation>Die Anzahl der Wahlwiederholungen darf 10 nicht überschreiten</translation>
    </message>
    <message>
        <source>Filled from the carrier list</source>
        <translation>Aus der Anbieterliste übernommen</translation>
    </message>
    <message>
        <source>DialNum&amp;ber:</source>
        <translation>Einwahl&amp;nummer:</translation>
    </message>
    <message>
        <source>RedialCou&amp;nt:</source>
        <translation>Wahl&amp;wiederholungen:</translation>
    </message>
    <message>
        <source>ASTime&amp;Out:</source>
        <translation>AS-&amp;Zeitlimit:</translation>
    </message>
    <message>
        <source>Device values saved to %1.</source>
        <translation>Gerätewerte gespeichert unter %1.</translation>
    </message>
    <message>
        <source>%1; no history is read from it</source>
        <translation>%1; daraus wird kein Verlauf gelesen</translation>
    </message>
    <message>
        <source>%1; nothing was sent to the device</source>
        <extracomment>%1 is why the history folder cannot be used</extracomment>
        <translation>%1; es wurde nichts an das Gerät gesendet</translation>
    </message>
    <message>
        <source>Not put back, the device had no such option: %1</source>
        <translation>Nicht zurückgesetzt, das Gerät hatte diese Option nicht: %1</translation>
    </message>
</context>
<context>
    <name>PageActions</name>
    <message>
        <source>History not kept: %1</source>
        <extracomment>%1 is why the history of this change could not be saved</extracomment>
        <translation>Verlauf nicht gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>SerialPorts</name>
    <message>
        <source>serial number %1</source>
        <translation>Seriennummer %1</translation>
    </message>
    <message>
        <source>%1 (now %2)</source>
        <translation>%1 (jetzt %2)</translation>
    </message>
    <message>
        <source>usable</source>
        <translation>verwendbar</translation>
    </message>
    <message>
        <source>not present</source>
        <translation>nicht vorhanden</translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>not a serial port</source>
        <translation>keine serielle Schnittstelle</translation>
    </message>
    <message>
        <source>%1 from the environment: %2</source>
        <translation>%1 aus der Umgebung: %2</translation>
    </message>
    <message>
        <source>Default: %1 - %2</source>
        <translation>Standard: %1 – %2</translation>
    </message>
    <message>
        <source>COM port numbers run from 1 to 256</source>
        <translation>COM-Port-Nummern reichen von 1 bis 256</translation>
    </message>
    <message>
        <source>%1 (%2 from the environment): </source>
        <extracomment>The start of the status line: &quot;COM1: &quot; or &quot;COM1 (COMMPRO_COM1 from the environment): &quot;</extracomment>
        <translation>%1 (%2 aus der Umgebung): </translation>
    </message>
    <message>
        <source>%1 looks usable, but the last attempt to open it failed: %2</source>
        <translation>%1 scheint verwendbar, aber der letzte Versuch, es zu öffnen, schlug fehl: %2</translation>
    </message>
    <message>
        <source>%1 is present and usable</source>
        <translation>%1 ist vorhanden und verwendbar</translation>
    </message>
    <message>
        <source>%1 is not present: is the adapter plugged in?</source>
        <translation>%1 ist nicht vorhanden: Ist der Adapter eingesteckt?</translation>
    </message>
    <message>
        <source>No permission to open %1: add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again</source>
        <translation>Keine Berechtigung, %1 zu öffnen: Fügen Sie Ihren Benutzer der Gruppe dialout hinzu (sudo usermod -aG dialout $USER) und melden Sie sich neu an</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 ist von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>%1 is not a serial port</source>
        <translation>%1 ist keine serielle Schnittstelle</translation>
    </message>
</context>
<context>
    <name>SetHistory</name>
    <message>
        <source>(hidden)</source>
        <translation>(verborgen)</translation>
    </message>
    <message>
        <source>(not on device)</source>
        <translation>(nicht auf dem Gerät)</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
    <message>
        <source>Set history</source>
        <translation>Übertragungsverlauf</translation>
    </message>
    <message>
        <source>No &quot;&amp;Set&quot; has changed %1 yet.</source>
        <translation>Noch keine Übertragung hat %1 geändert.</translation>
    </message>
    <message>
        <source>Changes made to %1, newest first:</source>
        <translation>Änderungen an %1, neueste zuerst:</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Keys changed</source>
        <translation>Geänderte Schlüssel</translation>
    </message>
    <message>
        <source>&amp;Entries:</source>
        <translation>&amp;Einträge:</translation>
    </message>
    <message>
        <source>Not on the device: </source>
        <translation>Nicht auf dem Gerät: </translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>&amp;Values:</source>
        <translation>&amp;Werte:</translation>
    </message>
    <message>
        <source>Put these values back</source>
        <translation>Diese Werte zurückholen</translation>
    </message>
    <message>
        <source>Fills the page with the values this change replaced; nothing is sent until you press Set</source>
        <translation>Füllt die Seite mit den Werten, die diese Änderung ersetzt hat; gesendet wird erst, wenn Sie „Übertragen“ drücken</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>unknown</source>
        <extracomment>A Set whose end is not known (the program was cut off)</extracomment>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>changed</source>
        <extracomment>A Set that changed the device&apos;s values</extracomment>
        <translation>geändert</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>unreadable (%1)</source>
        <extracomment>An entry of the history this version cannot read, and why</extracomment>
        <translation>nicht lesbar (%1)</translation>
    </message>
</context>
<context>
    <name>TIPconfigFrm</name>
    <message>
        <source>IPconfig</source>
        <translation>IP-Konfiguration</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Config IP Address</source>
        <translation>IP-Adresse festlegen</translation>
    </message>
    <message>
        <source>&amp;IP Address</source>
        <translation>&amp;IP-Adresse</translation>
    </message>
    <message>
        <source>&amp;Subnet Mask</source>
        <translation>&amp;Subnetzmaske</translation>
    </message>
    <message>
        <source>Default &amp;Gateway</source>
        <translation>Standard-&amp;Gateway</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TLinkset</name>
    <message>
        <source>Modem Config</source>
        <extracomment>The modem page&apos;s tab</extracomment>
        <translation>Modem</translation>
    </message>
    <message>
        <source>connect config</source>
        <extracomment>The connection page&apos;s tab</extracomment>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>WirfiOptions</source>
        <extracomment>The wireless page&apos;s tab</extracomment>
        <translation>WLAN-Optionen</translation>
    </message>
</context>
<context>
    <name>WirelessChecks</name>
    <message>
        <source>notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>ID(SSID) can not be null,you must input it,please!</source>
        <translation>Die Netzwerkkennung (SSID) darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>AddressIP can not be null,you must input it ,pls!</source>
        <translation>Die IP-Adresse darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>PortEdtWire can not be null,you must input it ,pls!</source>
        <translation>Der Port darf nicht leer sein, bitte geben Sie ihn ein!</translation>
    </message>
    <message>
        <source>DeviceId can not be null,you must input it ,pls!</source>
        <translation>Die Gerätenummer darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>ComPort can not be null,you must input it ,pls!</source>
        <translation>Der COM-Port darf nicht leer sein, bitte geben Sie ihn ein!</translation>
    </message>
    <message>
        <source>BaudRate can not be null,you must input it ,pls!</source>
        <translation>Die Baudrate darf nicht leer sein, bitte geben Sie sie ein!</translation>
    </message>
    <message>
        <source>can not less %1 </source>
        <translation>mindestens %1 Zeichen</translation>
    </message>
    <message>
        <source>Password 1 can not less %1</source>
        <translation>Passwort 1 braucht mindestens %1 Zeichen</translation>
    </message>
    <message>
        <source>pls enter </source>
        <translation>Bitte eingeben: </translation>
    </message>
    <message>
        <source>pls </source>
        <translation>Bitte: </translation>
    </message>
</context>
<context>
    <name>WirelessPage</name>
    <message>
        <source>Wireless End</source>
        <extracomment>Label before the two choices: wireless LAN on or off</extracomment>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Wireless LAN active</source>
        <translation>WLAN eingeschaltet</translation>
    </message>
    <message>
        <source>Active</source>
        <extracomment>Wireless LAN switched on</extracomment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Wireless LAN disabled</source>
        <translation>WLAN ausgeschaltet</translation>
    </message>
    <message>
        <source>Disable</source>
        <extracomment>Wireless LAN switched off</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>&amp;Wireless Network ID(SSID)</source>
        <translation>&amp;Netzwerkname (SSID)</translation>
    </message>
    <message>
        <source>Wireless network name (SSID)</source>
        <translation>Name des Funknetzes (SSID)</translation>
    </message>
    <message>
        <source>Wireless &amp;Model</source>
        <translation>Netz&amp;modus</translation>
    </message>
    <message>
        <source>Wireless network model</source>
        <translation>Modus des Funknetzes</translation>
    </message>
    <message>
        <source>Infrastructrue Model</source>
        <translation>Infrastruktur</translation>
    </message>
    <message>
        <source>Ad-hoc Model</source>
        <translation>Ad-hoc</translation>
    </message>
    <message>
        <source>&amp;Authentication Type</source>
        <translation>&amp;Authentifizierung</translation>
    </message>
    <message>
        <source>Wireless authentication type</source>
        <translation>Authentifizierungsart des Funknetzes</translation>
    </message>
    <message>
        <source>&amp;Encrypt Type</source>
        <translation>&amp;Verschlüsselung</translation>
    </message>
    <message>
        <source>Wireless encryption</source>
        <translation>Verschlüsselung des Funknetzes</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>Password &amp;Length</source>
        <translation>Schlüssel&amp;länge</translation>
    </message>
    <message>
        <source>WEP key format</source>
        <translation>Format des WEP-Schlüssels</translation>
    </message>
    <message>
        <source>64-bit(104+24)-10 hexadecimal digits</source>
        <translation>64 Bit (104+24) – 10 Hexadezimalziffern</translation>
    </message>
    <message>
        <source>128-bit(104+24)-26 hexadecimal digits</source>
        <translation>128 Bit (104+24) – 26 Hexadezimalziffern</translation>
    </message>
    <message>
        <source>64-bit(40+24)-5 ASCII characters</source>
        <translation>64 Bit (40+24) – 5 ASCII-Zeichen</translation>
    </message>
    <message>
        <source>128-bit(104+24)-13 ASCII characters</source>
        <translation>128 Bit (104+24) – 13 ASCII-Zeichen</translation>
    </message>
    <message>
        <source>Use WEP key 1</source>
        <translation>WEP-Schlüssel 1 verwenden</translation>
    </message>
    <message>
        <source>Password &amp;1</source>
        <translation>Schlüssel &amp;1</translation>
    </message>
    <message>
        <source>WEP key 1</source>
        <translation>WEP-Schlüssel 1</translation>
    </message>
    <message>
        <source>Use WEP key 2</source>
        <translation>WEP-Schlüssel 2 verwenden</translation>
    </message>
    <message>
        <source>password &amp;2</source>
        <translation>Schlüssel &amp;2</translation>
    </message>
    <message>
        <source>WEP key 2</source>
        <translation>WEP-Schlüssel 2</translation>
    </message>
    <message>
        <source>Use WEP key 3</source>
        <translation>WEP-Schlüssel 3 verwenden</translation>
    </message>
    <message>
        <source>Password &amp;3</source>
        <translation>Schlüssel &amp;3</translation>
    </message>
    <message>
        <source>WEP key 3</source>
        <translation>WEP-Schlüssel 3</translation>
    </message>
    <message>
        <source>Use WEP key 4</source>
        <translation>WEP-Schlüssel 4 verwenden</translation>
    </message>
    <message>
        <source>Password &amp;4</source>
        <translation>Schlüssel &amp;4</translation>
    </message>
    <message>
        <source>WEP key 4</source>
        <translation>WEP-Schlüssel 4</translation>
    </message>
    <message>
        <source>WPA</source>
        <translation>WPA</translation>
    </message>
    <message>
        <source>&amp;Password </source>
        <translation>&amp;Passphrase </translation>
    </message>
    <message>
        <source>WPA passphrase</source>
        <translation>WPA-Passphrase</translation>
    </message>
    <message>
        <source>Pls 8 and 64 characters long for ASCII
or 8 and 64 characters(0-9,a-f,A-F) for hex</source>
        <translation>Bitte 8 bis 64 ASCII-Zeichen
oder 8 bis 64 Hexadezimalzeichen (0-9, a-f, A-F)</translation>
    </message>
    <message>
        <source>Connect IPConfig</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Set the wireless options over TCP/IP</source>
        <translation>Die WLAN-Optionen über TCP/IP übertragen</translation>
    </message>
    <message>
        <source>TC/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>Set the wireless options over a serial line (RS232)</source>
        <translation>Die WLAN-Optionen über eine serielle Leitung (RS232) übertragen</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>&amp;IP</source>
        <translation>&amp;IP</translation>
    </message>
    <message>
        <source>Device IP address for the wireless settings</source>
        <translation>IP-Adresse des Geräts für die WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>P&amp;ort</source>
        <translation>P&amp;ort</translation>
    </message>
    <message>
        <source>Device TCP port for the wireless settings</source>
        <translation>TCP-Port des Geräts für die WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;DeviceID</source>
        <translation>&amp;Gerätenummer</translation>
    </message>
    <message>
        <source>Device number for the wireless settings</source>
        <translation>Gerätenummer für die WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;COMPort</source>
        <translation>&amp;COM-Port</translation>
    </message>
    <message>
        <source>Serial port name prefix for the wireless settings</source>
        <translation>Namensvorsilbe der seriellen Schnittstelle für die WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>Serial port number for the wireless settings</source>
        <translation>Nummer der seriellen Schnittstelle für die WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Baud rate</source>
        <translation>&amp;Baudrate</translation>
    </message>
    <message>
        <source>Serial baud rate for the wireless settings</source>
        <translation>Baudrate der seriellen Leitung für die WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>Wireless IP address settings</source>
        <translation>IP-Adresseinstellungen des WLAN</translation>
    </message>
    <message>
        <source>IPConfig</source>
        <translation>IP-Konfiguration</translation>
    </message>
    <message>
        <source>Set the wireless options on the device</source>
        <translation>Die WLAN-Optionen auf das Gerät übertragen</translation>
    </message>
    <message>
        <source>Set</source>
        <extracomment>Button: writes the page&apos;s wireless options to the device</extracomment>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Set successfully!</source>
        <translation>Erfolgreich übertragen!</translation>
    </message>
    <message>
        <source>Set fali!</source>
        <translation>Übertragung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>password %1</source>
        <translation>Schlüssel %1</translation>
    </message>
    <message>
        <source>Password %1</source>
        <translation>Schlüssel %1</translation>
    </message>
    <message>
        <source> can not less %1 </source>
        <translation> braucht mindestens %1 Zeichen</translation>
    </message>
    <message>
        <source>can not less %1 </source>
        <translation>Mindestens %1 Zeichen</translation>
    </message>
</context>
<context>
    <name>app::BatchProgressStrip</name>
    <message>
        <source>Stop writing the options</source>
        <translation>Das Schreiben der Optionen beenden</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>The option being written or read</source>
        <translation>Die Option, die gerade geschrieben oder gelesen wird</translation>
    </message>
    <message>
        <source>Writing %1 of %2: %3</source>
        <translation>Schreibe %1 von %2: %3</translation>
    </message>
    <message>
        <source>Reading %1 of %2: %3</source>
        <translation>Lese %1 von %2: %3</translation>
    </message>
</context>
<context>
    <name>app::TLinkset</name>
    <message>
        <source>Why the last device action failed</source>
        <translation>Warum die letzte Geräteaktion fehlgeschlagen ist</translation>
    </message>
</context>
<context>
    <name>quillon-cli</name>
    <message>
        <source>keys: unknown argument &apos;%1&apos;</source>
        <translation>keys: unbekanntes Argument „%1“</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>--device-number needs a number from 0 to 65535</source>
        <translation>--device-number braucht eine Zahl von 0 bis 65535</translation>
    </message>
    <message>
        <source>--json takes no value</source>
        <translation>--json nimmt keinen Wert</translation>
    </message>
    <message>
        <source>--wait needs a number of seconds from 1 to 86400</source>
        <translation>--wait braucht eine Sekundenzahl von 1 bis 86400</translation>
    </message>
    <message>
        <source>--show-secrets takes no value</source>
        <translation>--show-secrets nimmt keinen Wert</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for read</source>
        <translation>unbekannte Option „%1“ für read</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>%1 given twice</source>
        <translation>%1 wurde zweimal angegeben</translation>
    </message>
    <message>
        <source>--check takes no value</source>
        <translation>--check nimmt keinen Wert</translation>
    </message>
    <message>
        <source>--merge takes no value</source>
        <translation>--merge nimmt keinen Wert</translation>
    </message>
    <message>
        <source>--diff takes no value</source>
        <translation>--diff nimmt keinen Wert</translation>
    </message>
    <message>
        <source>--verify takes a number of seconds from 1 to 86400</source>
        <translation>--verify nimmt eine Sekundenzahl von 1 bis 86400</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for %2</source>
        <translation>unbekannte Option „%1“ für %2</translation>
    </message>
    <message>
        <source>read needs exactly one DEVICE</source>
        <translation>read braucht genau ein DEVICE</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>apply needs --profile FILE (or - for JSON on standard input)</source>
        <translation>apply braucht --profile FILE (oder - für JSON auf der Standardeingabe)</translation>
    </message>
    <message>
        <source>apply needs either --device DEVICE or --inventory FILE</source>
        <translation>apply braucht entweder --device DEVICE oder --inventory FILE</translation>
    </message>
    <message>
        <source>the profile and the inventory cannot both come from standard input</source>
        <translation>Profil und Inventar können nicht beide von der Standardeingabe kommen</translation>
    </message>
    <message>
        <source>--port needs a TCP port from 1 to 65535</source>
        <translation>--port braucht einen TCP-Port von 1 bis 65535</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to 100000</source>
        <translation>--jobs braucht eine ganze Zahl von 1 bis 100000</translation>
    </message>
    <message>
        <source>--timeout-ms needs a number of milliseconds from 1 to %1</source>
        <translation>--timeout-ms braucht eine Millisekundenzahl von 1 bis %1</translation>
    </message>
    <message>
        <source>--max-addresses needs a whole number from 1 to 4294967296</source>
        <translation>--max-addresses braucht eine ganze Zahl von 1 bis 4294967296</translation>
    </message>
    <message>
        <source>--csv needs a file name</source>
        <translation>--csv braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--csv given twice</source>
        <translation>--csv wurde zweimal angegeben</translation>
    </message>
    <message>
        <source>--baud needs standard rates from 1200 to 921600, separated by commas</source>
        <translation>--baud braucht Standardraten von 1200 bis 921600, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for discover</source>
        <translation>unbekannte Option „%1“ für discover</translation>
    </message>
    <message>
        <source>discover needs at least one TARGET</source>
        <translation>discover braucht mindestens ein TARGET</translation>
    </message>
    <message>
        <source>the targets hold %1 addresses, more than %2: give --max-addresses %1 to search them all</source>
        <translation>die Ziele umfassen %1 Adressen, mehr als %2: Geben Sie --max-addresses %1 an, um alle zu durchsuchen</translation>
    </message>
    <message>
        <source>restore needs either --device DEVICE or --inventory FILE</source>
        <translation>restore braucht entweder --device DEVICE oder --inventory FILE</translation>
    </message>
    <message>
        <source>restore reads its inventory from a file, not from &apos;-&apos;</source>
        <translation>restore liest sein Inventar aus einer Datei, nicht aus „-“</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for history</source>
        <translation>unbekannte Option „%1“ für history</translation>
    </message>
    <message>
        <source>history needs exactly one DEVICE</source>
        <translation>history braucht genau ein DEVICE</translation>
    </message>
    <message>
        <source>Usage:
  quillon-cli read DEVICE [--device-number N] [--json] [--show-secrets]
                  [--wait SECONDS]
  quillon-cli apply --profile FILE|- (--device DEVICE | --inventory FILE|-)
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--merge] [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli history DEVICE [--device-number N] [--json | --stored]
  quillon-cli restore (--device DEVICE | --inventory FILE) [--entry N]
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli discover TARGET... [--port N] [--device-number N] [--jobs N]
                    [--timeout-ms N] [--json] [--csv FILE] [--max-addresses N]
                    [--baud RATE[,RATE...]]
  quillon-cli keys [--json]
  quillon-cli --help | --version | -V
DEVICE is HOST[:PORT] (port 4370 by default), comN[:BAUD] or /dev/PATH[:BAUD]
(baud 57600 by default). TARGET is an IPv4 address, a CIDR range (10.20.0.0/24),
a range (10.20.0.10-10.20.0.60), serial (every serial port), comN or a device path.
See quillon-cli(1).
</source>
        <translation>Aufruf:
  quillon-cli read DEVICE [--device-number N] [--json] [--show-secrets]
                  [--wait SECONDS]
  quillon-cli apply --profile FILE|- (--device DEVICE | --inventory FILE|-)
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--merge] [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli history DEVICE [--device-number N] [--json | --stored]
  quillon-cli restore (--device DEVICE | --inventory FILE) [--entry N]
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli discover TARGET... [--port N] [--device-number N] [--jobs N]
                    [--timeout-ms N] [--json] [--csv FILE] [--max-addresses N]
                    [--baud RATE[,RATE...]]
  quillon-cli keys [--json]
  quillon-cli --help | --version | -V
DEVICE ist HOST[:PORT] (Port 4370, wenn nicht angegeben), comN[:BAUD] oder
/dev/PFAD[:BAUD] (57600 Baud, wenn nicht angegeben). TARGET ist eine IPv4-Adresse,
ein CIDR-Bereich (10.20.0.0/24), ein Bereich (10.20.0.10-10.20.0.60), serial (jede
serielle Schnittstelle), comN oder ein Gerätepfad.
Siehe quillon-cli(1).
</translation>
    </message>
    <message>
        <source>--no-history takes no value</source>
        <translation>--no-history nimmt keinen Wert</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to %1</source>
        <translation>--jobs braucht eine ganze Zahl von 1 bis %1</translation>
    </message>
    <message>
        <source>--history-keep needs a whole number from 1 to %1</source>
        <translation>--history-keep braucht eine ganze Zahl von 1 bis %1</translation>
    </message>
    <message>
        <source>--entry needs an entry number from 1 to %1 (1 is the newest)</source>
        <translation>--entry braucht eine Eintragsnummer von 1 bis %1 (1 ist der neueste)</translation>
    </message>
</context>
</TS>
