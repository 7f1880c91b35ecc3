<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Batch</name>
    <message>
        <source>Batch compression</source>
        <translation>Stapelkomprimierung</translation>
    </message>
    <message>
        <source> Choose files to be compressed </source>
        <translation> Zu komprimierende Dateien </translation>
    </message>
    <message>
        <source>Add files...</source>
        <translation>Dateien...</translation>
    </message>
    <message>
        <source>Add folder...</source>
        <translation>Ordner...</translation>
    </message>
    <message>
        <source>with subfolders</source>
        <translation>mit Unterordnern</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source> Compress to </source>
        <translation> Komprimieren nach </translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>File type:</source>
        <translation>Dateityp:</translation>
    </message>
    <message>
        <source>Use global settings</source>
        <translation>Globale Einstellungen verwenden</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Select files</source>
        <translation>Dateien auswählen</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>There are no pictures in %1.</source>
        <translation>In %1 gibt es keine Bilder.</translation>
    </message>
    <message>
        <source>Do you really want to clear the list of files?</source>
        <translation>Soll die Dateiliste wirklich geleert werden?</translation>
    </message>
    <message>
        <source>There are no files to be compressed!</source>
        <translation>Es gibt keine Dateien zum Komprimieren!</translation>
    </message>
    <message>
        <source>Please choose a file type.</source>
        <translation>Bitte wählen Sie einen Dateityp.</translation>
    </message>
    <message>
        <source>Please choose a destination folder.</source>
        <translation>Bitte wählen Sie einen Zielordner.</translation>
    </message>
    <message>
        <source>Folder %1 does not exist. Create?</source>
        <translation>Der Ordner %1 existiert nicht. Anlegen?</translation>
    </message>
    <message>
        <source>Folder %1 can not be created.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Skip results larger than the original</source>
        <translation>Nur speichern, wenn kleiner</translation>
    </message>
    <message>
        <source>Keep file dates</source>
        <translation>Dateidatum beibehalten</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>Suffix:</translation>
    </message>
    <message>
        <source>Results are named &lt;name&gt;&lt;suffix&gt;.&lt;ext&gt;</source>
        <translation>Ergebnisse heißen &lt;Name&gt;&lt;Suffix&gt;.&lt;Endung&gt;</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Browse for folder</source>
        <translation>Ordner suchen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>0 of 0 files were successfully compressed!</source>
        <translation>0 von 0 Dateien erfolgreich komprimiert!</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Would you like to stop compression?</source>
        <translation>Möchten Sie die Komprimierung abbrechen?</translation>
    </message>
    <message>
        <source>%1 of %2 file was successfully compressed!</source>
        <translation>%1 von %2 Datei erfolgreich komprimiert!</translation>
    </message>
    <message>
        <source>%1 of %2 files was successfully compressed!</source>
        <translation>%1 von %2 Dateien erfolgreich komprimiert!</translation>
    </message>
    <message>
        <source>%1 of %2 files were successfully compressed!</source>
        <translation>%1 von %2 Dateien erfolgreich komprimiert!</translation>
    </message>
    <message>
        <source>%1 done, %2 failed, %3 skipped</source>
        <translation>%1 fertig, %2 fehlgeschlagen, %3 ausgelassen</translation>
    </message>
    <message>
        <source>; %1 before, %2 after, %3% saved</source>
        <translation>; %1 vorher, %2 nachher, %3 % gespart</translation>
    </message>
    <message>
        <source>%1: skipped, the result (%2) is not smaller than the original (%3)</source>
        <translation>%1: ausgelassen, das Ergebnis (%2) ist nicht kleiner als das Original (%3)</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Change image size</source>
        <translation>Bildgröße ändern</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>pixels/inch</source>
        <translation>Pixel/Zoll</translation>
    </message>
    <message>
        <source>pixels/cm</source>
        <translation>Pixel/cm</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>Resampling quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Invalid number: %1</source>
        <translation>Ungültige Zahl: %1</translation>
    </message>
    <message>
        <source>The new size of %1 x %2 pixels is too large: a picture may have at most %3 pixels.</source>
        <translation>Die neue Größe von %1 x %2 Pixeln ist zu groß: Ein Bild darf höchstens %3 Pixel haben.</translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>Create JPG:</source>
        <translation>JPG erstellen:</translation>
    </message>
    <message>
        <source>JPG size: </source>
        <translation>JPG-Größe: </translation>
    </message>
    <message>
        <source>Create JPG image</source>
        <translation>JPG-Bild erstellen</translation>
    </message>
    <message>
        <source>Save &amp;JPG image as...</source>
        <translation>&amp;JPG-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save JPG image as...</source>
        <translation>JPG-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save JPG image...</source>
        <translation>JPG-Bild speichern...</translation>
    </message>
    <message>
        <source>&amp;JPG image</source>
        <translation>&amp;JPG-Bild</translation>
    </message>
    <message>
        <source>Save JPG image</source>
        <translation>JPG-Bild speichern</translation>
    </message>
    <message>
        <source>Create GIF:</source>
        <translation>GIF erstellen:</translation>
    </message>
    <message>
        <source>GIF size: </source>
        <translation>GIF-Größe: </translation>
    </message>
    <message>
        <source>Create GIF image</source>
        <translation>GIF-Bild erstellen</translation>
    </message>
    <message>
        <source>Save &amp;GIF image as...</source>
        <translation>&amp;GIF-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save GIF image as...</source>
        <translation>GIF-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save GIF image...</source>
        <translation>GIF-Bild speichern...</translation>
    </message>
    <message>
        <source>&amp;GIF image</source>
        <translation>&amp;GIF-Bild</translation>
    </message>
    <message>
        <source>Save GIF image</source>
        <translation>GIF-Bild speichern</translation>
    </message>
    <message>
        <source>Create PNG:</source>
        <translation>PNG erstellen:</translation>
    </message>
    <message>
        <source>PNG size: </source>
        <translation>PNG-Größe: </translation>
    </message>
    <message>
        <source>Create PNG image</source>
        <translation>PNG-Bild erstellen</translation>
    </message>
    <message>
        <source>Save &amp;PNG image as...</source>
        <translation>&amp;PNG-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save PNG image as...</source>
        <translation>PNG-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save PNG image...</source>
        <translation>PNG-Bild speichern...</translation>
    </message>
    <message>
        <source>&amp;PNG image</source>
        <translation>&amp;PNG-Bild</translation>
    </message>
    <message>
        <source>Save PNG image</source>
        <translation>PNG-Bild speichern</translation>
    </message>
    <message>
        <source>Create TIF:</source>
        <translation>TIF erstellen:</translation>
    </message>
    <message>
        <source>TIF size: </source>
        <translation>TIF-Größe: </translation>
    </message>
    <message>
        <source>Create TIF image</source>
        <translation>TIF-Bild erstellen</translation>
    </message>
    <message>
        <source>Save &amp;TIF image as...</source>
        <translation>&amp;TIF-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save TIF image as...</source>
        <translation>TIF-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save TIF image...</source>
        <translation>TIF-Bild speichern...</translation>
    </message>
    <message>
        <source>&amp;TIF image</source>
        <translation>&amp;TIF-Bild</translation>
    </message>
    <message>
        <source>Save TIF image</source>
        <translation>TIF-Bild speichern</translation>
    </message>
    <message>
        <source>Create WEBP:</source>
        <translation>WEBP erstellen:</translation>
    </message>
    <message>
        <source>WEBP size: </source>
        <translation>WEBP-Größe: </translation>
    </message>
    <message>
        <source>Create WEBP image</source>
        <translation>WEBP-Bild erstellen</translation>
    </message>
    <message>
        <source>Save &amp;WEBP image as...</source>
        <translation>&amp;WEBP-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save WEBP image as...</source>
        <translation>WEBP-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save WEBP image...</source>
        <translation>WEBP-Bild speichern...</translation>
    </message>
    <message>
        <source>&amp;WEBP image</source>
        <translation>&amp;WEBP-Bild</translation>
    </message>
    <message>
        <source>Save WEBP image</source>
        <translation>WEBP-Bild speichern</translation>
    </message>
    <message>
        <source>Create AVIF:</source>
        <translation>AVIF erstellen:</translation>
    </message>
    <message>
        <source>AVIF size: </source>
        <translation>AVIF-Größe: </translation>
    </message>
    <message>
        <source>Create AVIF image</source>
        <translation>AVIF-Bild erstellen</translation>
    </message>
    <message>
        <source>Save &amp;AVIF image as...</source>
        <translation>&amp;AVIF-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save AVIF image as...</source>
        <translation>AVIF-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save AVIF image...</source>
        <translation>AVIF-Bild speichern...</translation>
    </message>
    <message>
        <source>&amp;AVIF image</source>
        <translation>&amp;AVIF-Bild</translation>
    </message>
    <message>
        <source>Save AVIF image</source>
        <translation>AVIF-Bild speichern</translation>
    </message>
    <message>
        <source>Create JXL:</source>
        <translation>JXL erstellen:</translation>
    </message>
    <message>
        <source>JXL size: </source>
        <translation>JXL-Größe: </translation>
    </message>
    <message>
        <source>Create JXL image</source>
        <translation>JXL-Bild erstellen</translation>
    </message>
    <message>
        <source>Save JX&amp;L image as...</source>
        <translation>JX&amp;L-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save JXL image as...</source>
        <translation>JXL-Bild speichern unter...</translation>
    </message>
    <message>
        <source>Save JXL image...</source>
        <translation>JXL-Bild speichern...</translation>
    </message>
    <message>
        <source>JX&amp;L image</source>
        <translation>JX&amp;L-Bild</translation>
    </message>
    <message>
        <source>Save JXL image</source>
        <translation>JXL-Bild speichern</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Unable to start web browser. Make sure you have properly
setup Internet access on your system.</source>
        <translation>Der Webbrowser kann nicht gestartet werden. Bitte prüfen Sie,
ob der Internetzugang eingerichtet ist.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Plumvex help</source>
        <translation>Plumvex-Hilfe</translation>
    </message>
    <message>
        <source>The help file %1 cannot be read.</source>
        <translation>Die Hilfedatei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>JPEG repacked</source>
        <translation>JPEG umgepackt</translation>
    </message>
    <message>
        <source>Reading:</source>
        <translation>Lesen:</translation>
    </message>
    <message>
        <source>All graphics</source>
        <translation>Alle Grafiken</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 Pixel</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Nicht lesbar</translation>
    </message>
    <message>
        <source>%1x%2 pixels</source>
        <translation>%1x%2 Pixel</translation>
    </message>
    <message>
        <source>Original size: %1</source>
        <translation>Originalgröße: %1</translation>
    </message>
    <message>
        <source>Zoom: %1</source>
        <translation>Zoom: %1</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>image from clipboard</source>
        <translation>Bild aus der Zwischenablage</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Batch compression...</source>
        <translation>Stapelkomprimierung...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Copy &amp;to clipboard</source>
        <translation>In die Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>Past &amp;from clipboard</source>
        <translation>Aus der Zwischenablage &amp;einfügen</translation>
    </message>
    <message>
        <source>Mirror &amp;horizontally</source>
        <translation>&amp;Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Mirror &amp;vertically</source>
        <translation>&amp;Vertikal spiegeln</translation>
    </message>
    <message>
        <source>90 degrees</source>
        <translation>90 Grad</translation>
    </message>
    <message>
        <source>180 degrees</source>
        <translation>180 Grad</translation>
    </message>
    <message>
        <source>270 degrees</source>
        <translation>270 Grad</translation>
    </message>
    <message>
        <source>Change size...</source>
        <translation>Größe ändern...</translation>
    </message>
    <message>
        <source>&amp;Full image</source>
        <translation>&amp;Ganzes Bild</translation>
    </message>
    <message>
        <source>User defined...</source>
        <translation>Benutzerdefiniert...</translation>
    </message>
    <message>
        <source>Vertical panels</source>
        <translation>Vertikale Anordnung</translation>
    </message>
    <message>
        <source>Horizontal panels</source>
        <translation>Horizontale Anordnung</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber Plumvex...</translation>
    </message>
    <message>
        <source>Help &amp;topics</source>
        <translation>&amp;Hilfethemen</translation>
    </message>
    <message>
        <source>&amp;Visit web page...</source>
        <translation>&amp;Webseite besuchen...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Original image</source>
        <translation>&amp;Originalbild</translation>
    </message>
    <message>
        <source>Rotate &amp;right</source>
        <translation>Nach &amp;rechts drehen</translation>
    </message>
    <message>
        <source>Rotate &amp;left</source>
        <translation>Nach &amp;links drehen</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Open an image...</source>
        <translation>Bild öffnen...</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Past from clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Mirror vertically</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Mirror horizontally</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Paste from clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Rotate left (90 degrees)</source>
        <translation>Nach links drehen (90 Grad)</translation>
    </message>
    <message>
        <source>Rotate right (90 degrees)</source>
        <translation>Nach rechts drehen (90 Grad)</translation>
    </message>
    <message>
        <source>Change size</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>&amp;Compare with original</source>
        <translation>Mit Original &amp;vergleichen</translation>
    </message>
    <message>
        <source>Show &amp;difference</source>
        <translation>&amp;Unterschied zeigen</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
</context>
<context>
    <name>Palette</name>
    <message>
        <source>AVIF quality:</source>
        <translation>AVIF-Qualität:</translation>
    </message>
    <message>
        <source>low</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>high</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>very slow</source>
        <translation>sehr langsam</translation>
    </message>
    <message>
        <source>slower</source>
        <translation>langsamer</translation>
    </message>
    <message>
        <source>faster</source>
        <translation>schneller</translation>
    </message>
    <message>
        <source>Speeds below 6 make slightly smaller files but take many times longer: seconds to minutes for a photo. 9 is quick and rarely larger.</source>
        <translation>Unter 6 werden die Dateien etwas kleiner, aber das dauert um ein Vielfaches länger: Sekunden bis Minuten für ein Foto. 9 ist schnell und selten größer.</translation>
    </message>
    <message>
        <source>Chroma:</source>
        <translation>Chroma:</translation>
    </message>
    <message>
        <source>%1 colors</source>
        <translation>%1 Farben</translation>
    </message>
    <message>
        <source>Use differing</source>
        <translation>Dithering verwenden</translation>
    </message>
    <message>
        <source>Make a transparent GIF</source>
        <translation>Transparentes GIF</translation>
    </message>
    <message>
        <source>Make an interlaced GIF</source>
        <translation>GIF mit Interlacing</translation>
    </message>
    <message>
        <source>JPG quality:</source>
        <translation>JPG-Qualität:</translation>
    </message>
    <message>
        <source>Smooth factor:</source>
        <translation>Glättung:</translation>
    </message>
    <message>
        <source>less</source>
        <translation>weniger</translation>
    </message>
    <message>
        <source>more</source>
        <translation>mehr</translation>
    </message>
    <message>
        <source>Make a progressive JPG</source>
        <translation>Progressives JPG</translation>
    </message>
    <message>
        <source>Keep metadata</source>
        <translation>Metadaten behalten</translation>
    </message>
    <message>
        <source>%1 settings</source>
        <translation>%1-Einstellungen</translation>
    </message>
    <message>
        <source>Automatically create %1</source>
        <translation>%1 automatisch erstellen</translation>
    </message>
    <message>
        <source>Save the result to file...</source>
        <translation>Ergebnis speichern...</translation>
    </message>
    <message>
        <source>Lossless compression</source>
        <translation>Verlustfrei komprimieren</translation>
    </message>
    <message>
        <source>Keep transparency</source>
        <translation>Transparenz behalten</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>Target size:</source>
        <translation>Zielgröße:</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Komprimierung:</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Keine Komprimierung</translation>
    </message>
    <message>
        <source>Convert to black&amp;&amp;white</source>
        <translation>In Schwarz&amp;&amp;weiß wandeln</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>dpi</source>
        <translation>dpi</translation>
    </message>
    <message>
        <source>WEBP quality:</source>
        <translation>WEBP-Qualität:</translation>
    </message>
    <message>
        <source>Effort:</source>
        <translation>Aufwand:</translation>
    </message>
    <message>
        <source>smaller</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>JXL quality:</source>
        <translation>JXL-Qualität:</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>Lossless JPEG recompression</source>
        <translation>JPEG verlustfrei umpacken</translation>
    </message>
    <message>
        <source>A JPEG picture that is not mirrored, turned, resized or pasted over is recompressed from its own data: the JXL file is smaller and gives back the very JPEG file.</source>
        <translation>Ein JPEG-Bild, das weder gespiegelt, gedreht, in der Größe geändert noch überklebt wurde, wird aus seinen eigenen Daten neu komprimiert: Die JXL-Datei ist kleiner und ergibt wieder genau die JPEG-Datei.</translation>
    </message>
    <message>
        <source>Smallest (slow)</source>
        <translation>Kleinste (langsam)</translation>
    </message>
</context>
<context>
    <name>Quality</name>
    <message>
        <source>lossless</source>
        <translation>verlustfrei</translation>
    </message>
    <message>
        <source>lossless (JPEG recompressed)</source>
        <translation>verlustfrei (JPEG neu komprimiert)</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 over target</source>
        <translation>%1 über dem Ziel</translation>
    </message>
</context>
<context>
    <name>Reader</name>
    <message>
        <source>not enough memory to decode the picture</source>
        <translation>nicht genug Speicher zum Dekodieren des Bildes</translation>
    </message>
    <message>
        <source>Unsupported file type</source>
        <translation>Dateityp wird nicht unterstützt</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>leere Datei</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>not enough memory to read the file</source>
        <translation>nicht genug Speicher zum Lesen der Datei</translation>
    </message>
</context>
<context>
    <name>Size</name>
    <message>
        <source>%1 Kb</source>
        <translation>%1 KB</translation>
    </message>
</context>
</TS>
