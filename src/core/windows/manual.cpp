#include "windows/manual.h"

namespace zelvo {

namespace {

// The guide as it is written here, with LF line ends; %CONTACT% stands for
// the contact address.
constexpr char16_t guide[] = uR"manual(ZELVO PRO
Macchina di Turing
Manuale d'uso

Zelvo Pro simula una macchina di Turing: un nastro diviso
in celle, una testina che legge e scrive una cella alla
volta, uno stato attuale e una tabella di regole che dice
alla macchina che cosa fare in ogni stato per ogni simbolo
letto. Scrivete le regole, preparate il nastro, premete RUN
e guardate la macchina lavorare passo dopo passo.

La macchina di Turing della teoria ha un nastro infinito.
Un computer vero ha una memoria finita: qui il nastro ha
le celle da 1 a 10000 (esiste anche la cella 0, vuota,
che non viene salvata). Sono abbastanza per ogni esercizio
e stanno tutte in un file di 50 righe da 200 caratteri.
La testina parte dalla cella 5000, a metà nastro, così il
programma ha circa 5000 celle libere da ogni parte.
Le 33 celle visibili non possono uscire dal nastro: se la
testina va oltre la cella 9984 o sotto la 16, RUN si ferma
con la finestra di errore. RESET riporta la testina alla
cella 5000.
All'avvio ogni cella contiene 0: lo 0 fa da cella bianca.

Per cominciare: premete LOAD e aprite somma.pro dalla
cartella examples, portate la barra accanto a RUN su 10 e
premete RUN finché la riga grigia in basso dice FINITO.
Poi leggete come funziona, sezione per sezione.
----------------------------------------
frame -Stati-

Il riquadro "Stati", a sinistra, contiene la tabella delle
regole, il programma della macchina. Si scrive una regola
per riga, nella forma indicata dall'intestazione
S1,legge,scrive,va,S2:

a,b,c,d,e

a = stato attuale (lo stato in cui la regola vale)
b = simbolo letto nella cella sotto la testina
c = simbolo da scrivere in quella cella
d = movimento della testina
e = stato successivo

La regola 1,0,1,d,2 si legge: "nello stato 1, se leggi 0,
scrivi 1, spostati a destra e passa allo stato 2".

Gli stati possono essere numeri o qualsiasi testo: 1, 2,
a, q0, pari... Sono confrontati esattamente come scritti:
maiuscole e minuscole sono diverse e anche uno spazio
conta. I primi quattro campi non possono contenere virgole.

I movimenti sono tre, in minuscolo:
d = un passo a destra
s = un passo a sinistra
stop = la macchina scrive il simbolo e si ferma
La regola di arresto non ha lo stato successivo:
3,1,1,stop
Un altro movimento (una D maiuscola, un'altra lettera, un
campo vuoto) applica la regola ma lascia ferma la testina.

La tabella finisce con una riga che contiene la parola fine.
Le righe dopo fine non vengono lette: sono il posto giusto
per i commenti. Attenzione: conta la prima riga che contiene
fine in qualunque punto, anche dentro una parola
(definisci) o uno stato (fine1).
Prima di fine non lasciate righe vuote. La tabella può
avere al massimo 255 regole. Se due regole hanno lo stesso
stato e lo stesso simbolo letto vale solo la prima.
Il tasto Tab non scrive nella tabella: porta al controllo
successivo della finestra (Maiusc+Tab a quello precedente).
----------------------------------------
Stato attuale

Il riquadro "Stato Attuale", a destra della tabella,
mostra lo stato della macchina. All'avvio contiene 1 e la
macchina parte dallo stato 1. A ogni passo vi viene
scritto lo stato successivo della regola eseguita; dopo una
regola stop resta vuoto, e un nuovo RUN darebbe subito
STATO VUOTO.
Potete scriverci voi lo stato da cui partire, per esempio
a, oppure di nuovo 1 per ripartire. Non premete Invio nel
riquadro: lo stato conterrebbe anche l'a capo e nessuna
regola lo riconoscerebbe. LOAD riporta sempre lo stato a 1.
----------------------------------------
Diagramma degli stati

Il pulsante CALCOLA legge la tabella e la disegna nel
riquadro "Diagramma degli stati":
- cerchi rossi numerati da 1 fino al numero di stato più
  alto della prima colonna, disposti su un grande cerchio;
- un anello arancione accanto a uno stato: una regola che
  resta nello stesso stato;
- una linea retta fra due stati: una regola che cambia
  stato; azzurro-viola se va verso un numero più alto,
  verde chiaro se va verso un numero più basso (spostata
  un poco, così si vedono tutte e due le direzioni);
- il puntino blu sulla linea sta vicino allo stato di
  arrivo e indica la direzione;
- una linea nera corta verso il centro con un piccolo
  anello rosso e la parola stop: una regola di arresto.
Accanto a ogni anello e a ogni linea sono scritti il
simbolo letto, quello scritto e il movimento, uno dopo
l'altro: la regola 1,1,0,d,2 ha l'etichetta 10d.
La barra di scorrimento sotto il diagramma fa ruotare la
figura: spostatela (anche con le frecce della tastiera) e
premete di nuovo CALCOLA.
Il diagramma è pensato per stati numerati: gli stati con
un nome di lettere valgono tutti 0 e finiscono uno
sull'altro. La macchina invece li esegue normalmente.
Una regola che va nello stato 0 non disegna la linea.
----------------------------------------
NASTRO

In basso si vedono 33 celle del nastro, nere con i simboli
in bianco. La cella centrale, sotto la testina, è quella
che la macchina legge e scrive. Sotto il nastro, a sinistra
e a destra, due riquadri danno il numero della prima e
dell'ultima cella visibile.

Le cinque immagini sopra la metà destra del nastro sono:
freccia di 10 celle a sinistra, freccia di 1 cella a
sinistra, salva il nastro, freccia di 1 cella a destra,
freccia di 10 celle a destra. Le frecce fanno scorrere il
nastro sotto la testina; non vanno oltre la cella 0 e la
cella 10000.

In ogni cella si può scrivere un carattere. Quello che
scrivete finisce sul nastro solo quando premete una freccia,
l'immagine del salvataggio o SAVE. RESET, EDIT, ERASE, LOAD
e ogni passo di RUN che sposta la testina ridisegnano le
celle dal nastro: ciò che avete scritto e non salvato va
perso.

LEN misura un tratto di nastro: cliccate su una cella
(compare LEN = *), poi su un'altra: LEN mostra quante celle
vanno dalla prima alla seconda, comprese tutte e due. Fra i
due clic potete spostare il nastro con le frecce.
----------------------------------------
TESTINA DI LETTURA/SCRITTURA

L'immagine sopra la cella centrale è la testina. Sullo
schermo resta ferma: quando la macchina si sposta è il
nastro che scorre sotto di lei.
Accanto alla testina ci sono due riquadri. Il primo dà il
numero della cella sotto la testina (5000 all'avvio). Il
secondo, verde su nero, conta i passi eseguiti: cresce alla
fine di ogni RUN che ha fatto tutti i suoi passi; un RUN
che termina con FINITO o STATO VUOTO non lo aumenta.
RESET lo riporta a 0.
----------------------------------------
RUN

RUN esegue il programma. La barra accanto sceglie quanti
passi fa ogni pressione, da 1 a 10, e il pulsante ne mostra
il numero (RUN  1 ... RUN  10).
A ogni pressione la tabella viene riletta, quindi le
modifiche valgono subito. A ogni passo la macchina cerca
la prima regola con lo stato attuale e il simbolo sotto la
testina, scrive il simbolo, cambia stato e sposta la
testina. Tenendo premuto Invio sul pulsante RUN la macchina
va avanti di continuo.
La riga grigia delle informazioni dice come è andata:
FINITO = è stata eseguita una regola stop;
STATO VUOTO = nessuna regola per questo stato e simbolo;
Tabella vuota = la tabella ha meno di 9 caratteri.
Una riga sbagliata o la testina oltre la fine del nastro
mostrano la finestra ERRORE: "Si e' verificato un errore,
controllare la tabella degli stati".
Fra una pressione e l'altra potete cambiare nastro, stato
o tabella: la macchina riparte da quello che vede.
----------------------------------------
LOAD SAVE

Una macchina si salva in due file con lo stesso nome: il
programma (.pro, la tabella) e il nastro (.nas, le celle
da 1 a 10000 in 50 righe da 200 caratteri).
SAVE chiede il nome del file e scrive tutti e due i file;
se non scrivete .pro lo aggiunge. Prima salva sul nastro
le celle scritte nella finestra. Se un carattere non si può
salvare compare "Carattere non salvabile"; se la scrittura
fallisce, "Salvataggio non riuscito" e i vecchi file
restano come erano. I due file cambiano insieme: anche se
il programma viene chiuso a meta' salvataggio, il LOAD o
il SAVE seguente trova la coppia tutta vecchia o tutta
nuova.
LOAD apre un file .pro e carica anche il file .nas con lo
stesso nome nella stessa cartella. Lo stato torna a 1; la
testina, le celle visibili e il contatore dei passi restano
dove sono. Se un file manca compare "File non trovato":
se manca solo il .nas la tabella viene caricata e il
nastro resta quello di prima. Un .pro che non e' un file
di testo (o e' troppo grande) da' "File non valido".
Il riquadro sotto la tabella mostra il nome dell'ultimo
file (DEFAULT all'inizio).
I file sono testo semplice (Windows-1252, righe chiuse da
CR LF) e si possono scrivere con qualsiasi editor; LOAD
legge anche le righe chiuse dal solo LF. Un SAVE seguito da
un LOAD aggiunge un a capo in fondo alla tabella: dopo fine
non dà noia.
A ogni RUN e a ogni CALCOLA la tabella viene scritta nel
file "stati" della cartella corrente e riletta da lì: non
usate quel nome per i vostri file.
Con il programma trovate esempi da caricare, nella
cartella examples: fra gli altri somma.pro e vocali.pro,
con i loro nastri (vedi gli esempi più avanti).
----------------------------------------
RESET

Riporta la testina alla cella 5000 (celle visibili da 4984
a 5016) e il contatore dei passi a 0. Non cambia né il
nastro né lo stato attuale.
----------------------------------------
ERASE

Riempie le celle da 1 a 10000 con il carattere scritto nel
riquadrino accanto (0 all'inizio). Con il riquadrino vuoto
le celle diventano vuote.
----------------------------------------
VIEW

Mostra nel riquadro del diagramma 1000 celle attorno alla
testina: 20 righe da 50 celle, a partire da 500 celle a
sinistra della testina. La cella della testina apre
l'undicesima riga. CALCOLA ridisegna poi il diagramma.
----------------------------------------
EDIT

Scrive sul nastro una riga di caratteri, uno per cella, a
partire dalla testina verso destra. Si apre la finestra
"DIGITARE IL NASTRO": se la casella Estrai è spuntata la
riga contiene già le 50 celle dalla testina in poi, da
correggere; altrimenti è vuota. Annulla, o una riga vuota,
non cambia nulla. I caratteri oltre la cella 10000 si
perdono.
----------------------------------------
VERIF

Mostra gli spazi della tabella come @ su fondo nero con
testo giallo; il pulsante diventa TORNA e compare DEL.
DEL cancella ogni @ che sta prima di fine. TORNA riporta
la tabella normale e trasforma ogni @ in uno spazio, anche
una @ scritta da voi: non usate @ come simbolo.
----------------------------------------
Diciture sottostanti i menu.

Il menu si apre anche dalla tastiera: con F10, oppure con
Alt e la lettera sottolineata (Alt+S Supporto, Alt+F Fine).
La striscia sotto il menu mostra, da sinistra:
- il nome del computer (giallo su rosso scuro);
- il tempo d'uso: ore, minuti e secondi da quando avete
  aperto il programma (dopo 65 secondi si legge 0: 1: 5;
  dopo 24 ore le ore ripartono da 0);
- l'ora e la data, nel formato del sistema;
- una piccola spia: blu con "Non connesso", rossa con
  "Connesso" quando è attiva una connessione remota
  (su Linux un collegamento PPP, come quello di un modem).
Il resto è decorazione: il quadratino rosso che scende nella
colonna accanto alla tabella, le due lucine accanto alla
testina che cambiano colore e il cartellino Kertho appeso
al bordo sinistro della finestra, che la segue quando la
spostate.
----------------------------------------
Come scrivere i programmi nella tabella delle regole:

La macchina prende ogni carattere della regola alla
lettera, anche gli spazi, che però non si vedono.
La regola "1,0,0,d,1 " (con uno spazio in fondo) porta
nello stato "1 ", che non è lo stato 1: al passo dopo
compare STATO VUOTO. La regola "3,1,1,stop " dà la
finestra ERRORE, perché "stop " non è stop.
Per trovarli premete VERIF: ogni spazio diventa una @ ben
visibile. DEL toglie tutte le @ prima di fine; TORNA
riporta la tabella normale.
Controllate anche: niente righe vuote prima di fine;
stop, d e s in minuscolo; nessuno stato che contenga la
parola fine; quattro virgole in ogni regola, tre in quelle
di stop.
----------------------------------------
ESEMPI

1. Somma di due numeri (somma.pro, somma.nas)
In unario un numero si scrive con tanti 1: 3 è 111. Il
nastro contiene 111+11 (3 + 2) a partire dalla testina.
1,1,1,d,1
1,+,1,d,2
2,1,1,d,2
2,0,0,s,3
3,1,0,stop
fine
Stato 1: va a destra sul primo numero e cambia il + in 1.
Stato 2: va a destra sul secondo numero fino al primo 0.
Stato 3: torna indietro di una cella e cancella l'ultimo 1,
che è di troppo.
Caricate somma.pro, portate la barra a 10 e premete RUN:
dopo 8 passi compare FINITO e dalla cella 5000 alla 5004
c'è 11111, cioè 5.
Per un'altra somma: ERASE (con 0 nel riquadrino) pulisce
il nastro, RESET riporta la testina a 5000, EDIT con Estrai
non spuntata vi fa scrivere per esempio 11+111. Dopo stop
lo stato attuale è vuoto: scriveteci di nuovo 1.

2. La stessa somma con le lettere (somma_lettere.pro)
Gli stati possono avere nomi di lettere:
a,1,1,d,a
a,+,1,d,b
b,1,1,d,b
b,0,0,s,c
c,1,0,stop
fine
Dopo LOAD lo stato attuale è 1: scrivete a nel riquadro
Stato attuale, poi RUN. Il nastro contiene 1111+111
(4 + 3); alla fine dalla cella 5000 alla 5006 c'è 1111111,
cioè 7. Il diagramma però non serve: gli stati a, b e c
valgono tutti 0.

3. Le vocali in maiuscolo (vocali.pro)
Il nastro contiene la parola educazione; la macchina la
riscrive con le vocali maiuscole e torna all'inizio.
1,a,A,d,1
1,e,E,d,1
1,i,I,d,1
1,o,O,d,1
1,u,U,d,1
1,d,d,d,1
1,c,c,d,1
1,z,z,d,1
1,n,n,d,1
1,0,0,s,2
2,A,A,s,2
2,E,E,s,2
2,I,I,s,2
2,O,O,s,2
2,U,U,s,2
2,d,d,s,2
2,c,c,s,2
2,z,z,s,2
2,n,n,s,2
2,0,0,stop
fine
Stato 1 va a destra: una vocale diventa maiuscola, una
consonante resta com'è (in 1,d,d,d,1 le prime due d sono la
lettera, la terza è il movimento). Al primo 0 torna
indietro di una cella e passa allo stato 2, che va a
sinistra fino allo 0 prima della parola e lì si ferma.
Dopo 22 passi compare FINITO, la testina è sulla cella 4999
e dalla cella 5000 si legge EdUcAzIOnE.
Per un'altra parola aggiungete, prima di fine, le righe
1,x,x,d,1 e 2,x,x,s,2 per ogni nuova consonante x.
----------------------------------------
========================================
Kertho

Zelvo Pro - Macchina di Turing
Domande, idee e segnalazioni:
%CONTACT%
========================================
)manual";

} // namespace

QString contactAddress()
{
    return QStringLiteral(ZELVO_CONTACT);
}

QString manualText()
{
    static const QString text = [] {
        QString t = QString::fromUtf16(guide);
        t.replace(QStringLiteral("%CONTACT%"), contactAddress());
        t.replace(u'\n', QStringLiteral("\r\n"));
        return t;
    }();
    return text;
}

} // namespace zelvo
