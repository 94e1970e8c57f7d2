genbhnhl gamedata\players.viv
genbhnhl gamedata\faces.viv
genbhnhl gamedata\IceTxtrs.big
genbhnhl gamedata\goalies.viv
genbhnhl gamedata\jerseys.viv
genbhnhl gamedata\fans.viv
genbhnhl gamedata\nis.viv
genbhnhl fe\tlogoapt.viv
genbhnhl fe\imageapt.viv
genbhnhl fe\portapt.viv
genbhnhl fe\gameapt.viv
genbhnhl fe\cafeapt.viv
genbhnhl fe\comapt.viv
genbhnhl fe\jerapt.viv
genbhnhl fe\pnapt.viv
genbhnhl fe\seasapt.viv
genbhnhl fe\local.viv
genbhnhl fe\loadscr.viv
genbhnhl fe\cz.viv
genbhnhl fe\czj.viv
genbhnhl db\db.viv
ImpBIG /i preload\faudio.viv audpbpe.idx audio/speech/audpbpe.idx /c
ImpBIG /i preload\gaudio.viv audpbpe.idx audio/speech/audpbpe.idx /c
ImpBIG /i preload\gaudiofa.viv audpbpe.idx audio/speech/audpbpe.idx /c
ImpBIG /i preload\faudio.viv audrinke.idx audio/speech/audrinke.idx /c
ImpBIG /i preload\gaudio.viv audrinke.idx audio/speech/audrinke.idx /c
ImpBIG /i preload\gaudiofa.viv audrinke.idx audio/speech/audrinke.idx /c
ImpBIG /i preload\czone.viv jerseys.bh gamedata\jerseys.bh /c
ImpBIG /i preload\czone.viv goalies.bh gamedata\goalies.bh
ImpBIG /i preload\czone.viv players.bh gamedata\players.bh /c
ImpBIG /i preload\czone.viv faces.bh gamedata\faces.bh /c
ImpBIG /i preload\czone.viv cz.bh fe\cz.bh /c
ImpBIG /i preload\czone.viv czj.bh fe\czj.bh
ImpBIG /i preload\gmisc.viv players.bh gamedata\players.bh /c
ImpBIG /i preload\gmisc.viv faces.bh gamedata\faces.bh /c
ImpBIG /i preload\gmisc.viv fans.bh gamedata\fans.bh /c
ImpBIG /i preload\gmisc.viv IceTxtrs.bh gamedata\IceTxtrs.bh /c
ImpBIG /i preload\gmisc.viv goalies.bh gamedata\goalies.bh /c
ImpBIG /i preload\gmisc.viv jerseys.bh gamedata\jerseys.bh /c
ImpBIG /i preload\gmisc.viv nis.bh gamedata\nis.bh /c
ImpBIG /i preload\gmisc.viv tlogoapt.bh fe\tlogoapt.bh /c
ImpBIG /i preload\gmisc.viv imageapt.bh fe\imageapt.bh /c
ImpBIG /i preload\gmisc.viv portapt.bh fe\portapt.bh /c
ImpBIG /i preload\gmisc.viv gameapt.bh fe\gameapt.bh /c
ImpBIG /i preload\gmisc.viv cafeapt.bh fe\cafeapt.bh /c
ImpBIG /i preload\fapt.viv imageapt.bh fe\imageapt.bh /c
ImpBIG /i preload\fapt.viv tlogoapt.bh fe\tlogoapt.bh /c
ImpBIG /i preload\fapt.viv portapt.bh fe\portapt.bh /c
ImpBIG /i preload\fapt.viv cafeapt.bh fe\cafeapt.bh /c
ImpBIG /i preload\fapt.viv comapt.bh fe\comapt.bh /c
ImpBIG /i preload\fapt.viv jerapt.bh fe\jerapt.bh /c
ImpBIG /i preload\fapt.viv pnapt.bh fe\pnapt.bh /c
ImpBIG /i preload\fapt.viv seasapt.bh fe\seasapt.bh /c
ImpBIG /i preload\fapt.viv db.bh db\db.bh /c
ImpBIG /i preload\fmisc.viv local.bh fe\local.bh /c
ImpBIG /i preload\gloadscr.viv loadscr.bh fe\loadscr.bh /c
ImpBIG /i preload\gaudio.viv streams.dat audio/streams/streams.dat /c
ImpBIG /i preload\gaudio.viv sfx.abk audio/sfx/RAM/sfx.abk /c
ImpBIG /i preload\faudio.viv streams.dat audio/streams/streams.dat /c
ImpBIG /i preload\gaudiofa.viv streams.dat audio/streams/streams.dat /c
ImpBIG /r preload\czone.viv
ImpBIG /r preload\gmisc.viv
ImpBIG /r preload\fapt.viv
ImpBIG /r preload\fmisc.viv
ImpBIG /r preload\gloadscr.viv
ImpBIG /r preload\faudio.viv
ImpBIG /r preload\gaudio.viv
ImpBIG /r preload\gaudiofa.viv
@echo off
echo.
echo ZARNIK ROSTER 2022-2023
echo.
pause
