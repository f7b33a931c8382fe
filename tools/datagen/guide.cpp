// The player's guide, "Readme.htm", and the font mapping "fonts.conf".

#include "art.h"

// Supplies two finished texts, the HTML guide for the player and the XML that maps font names for
// fontconfig. Each function returns one constant raw string and takes no input, so writing it to
// disk is left to the caller. A raw string ends at the first closing bracket followed directly by
// a double quote, so new wording must not contain that pair. The text starts right behind the
// opening bracket, which puts the document type on the first line with nothing before it. Speeds,
// scores and chain lengths are typed in as prose, so a change to the game's rules has to be
// repeated here by hand.
std::string MakeReadme() {
  return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Nibblestar - player's guide</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em; line-height: 1.5;
       background: #f3ead2; color: #1c2a2e; }
h1 { color: #0e4a5e; font-size: 2.4em; margin-bottom: 0; }
h2 { color: #0e4a5e; border-bottom: 2px solid #c8b890; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.6em 0; }
th, td { border: 1px solid #c8b890; padding: 0.3em 0.7em; text-align: left; vertical-align: top; }
th { background: #e6dab8; }
kbd { background: #fff8e6; border: 1px solid #a89870; border-radius: 3px; padding: 0 0.35em; font-family: monospace; }
.bean { display: inline-block; width: 0.9em; height: 0.9em; border-radius: 50%; vertical-align: -0.1em;
        box-shadow: inset -0.15em -0.15em 0.2em rgba(0,0,0,0.35), inset 0.12em 0.12em 0.15em rgba(255,255,255,0.6); }
</style>
</head>
<body>
<h1>Nibblestar</h1>
<p><em>A worm, a pond and a great many beans.</em></p>

<h2>How to play</h2>
<p>Your worm lives at the bottom of a clear pond. Steer it with the arrow keys to eat the beans that lie on the
floor. Every bean makes the worm one segment longer and scores points, and a new bean drops into the water
somewhere else. The pond has no walls: leave one edge and you come back at the opposite one.</p>
<p>The worm turns only where the lines of the floor cross, so press the arrow a little before the turn. It cannot
turn straight back on itself.</p>
<p>Two things end a worm: a <strong>stone bean</strong> and the worm's <strong>own body</strong>. When the worm
grows to 25 segments it sheds its last 20 segments, which turn into stones - so a long worm leaves the pond
more and more crowded.</p>
<p>Each game starts with two spare worms. A new worm waits at the start point with pulsing arrows around its
head until you press an arrow key.</p>

<h2>Keys</h2>
<table>
<tr><th>Key</th><th>What it does</th></tr>
<tr><td><kbd>&uarr;</kbd> <kbd>&darr;</kbd> <kbd>&larr;</kbd> <kbd>&rarr;</kbd></td><td>steer the worm (the first press starts it)</td></tr>
<tr><td><kbd>Space</kbd></td><td>pause; press it again to go on</td></tr>
<tr><td><kbd>Tab</kbd> (held)</td><td>show the status bar in full</td></tr>
<tr><td><kbd>Enter</kbd></td><td>skip the end of a lost worm or the game-over picture</td></tr>
<tr><td><kbd>Backspace</kbd></td><td>give up the game</td></tr>
<tr><td><kbd>Esc</kbd></td><td>leave the game or the tutorial for the main menu (in the main menu: quit)</td></tr>
<tr><td><kbd>Alt</kbd>+<kbd>Enter</kbd></td><td>in the menus: switch between window and full screen</td></tr>
</table>

<h2>Menus</h2>
<p>The menus work with the keys as well as with the mouse.</p>
<table>
<tr><th>Key</th><th>Main menu</th><th>Settings</th></tr>
<tr><td><kbd>&uarr;</kbd> <kbd>&darr;</kbd></td><td>light the buttons in turn (from none, <kbd>&darr;</kbd> lights
<strong>Play</strong> and <kbd>&uarr;</kbd> lights <strong>Exit</strong>)</td><td>move the purple frame from row to row, onto
the row's current choice, and to <strong>back</strong></td></tr>
<tr><td><kbd>&larr;</kbd> <kbd>&rarr;</kbd></td><td>-</td><td>move the frame along a row</td></tr>
<tr><td><kbd>Tab</kbd>, <kbd>Shift</kbd>+<kbd>Tab</kbd></td><td>as <kbd>&darr;</kbd> and <kbd>&uarr;</kbd></td><td>go through
every choice and <strong>back</strong></td></tr>
<tr><td><kbd>Enter</kbd></td><td>choose the lit button</td><td>choose the framed choice (with none framed, the one
under the pointer)</td></tr>
<tr><td><kbd>Space</kbd></td><td>-</td><td>as <kbd>Enter</kbd></td></tr>
<tr><td><kbd>Esc</kbd></td><td>quit</td><td>back to the main menu (so do <kbd>Backspace</kbd> and a right click)</td></tr>
</table>
<p>The mouse lights the button under the pointer and a click chooses it; as soon as the mouse moves, the light
follows the pointer again.</p>

<h2>Game controller</h2>
<p>A game controller plays just like the keys, and one plugged in while the game runs works at once.</p>
<table>
<tr><th>Controller</th><th>In the game</th><th>In the menus</th></tr>
<tr><td>pad</td><td>the arrow keys: steer the worm</td><td>the arrow keys</td></tr>
<tr><td>left stick</td><td>the arrow keys: steer the worm</td><td>moves the pointer</td></tr>
<tr><td><kbd>A</kbd></td><td><kbd>Enter</kbd></td><td><kbd>Enter</kbd>: chooses the lit button, or the one under the
pointer</td></tr>
<tr><td><kbd>Start</kbd></td><td><kbd>Space</kbd>: pause</td><td><kbd>Space</kbd></td></tr>
<tr><td><kbd>Back</kbd></td><td><kbd>Backspace</kbd>: give up the game</td><td><kbd>Backspace</kbd></td></tr>
<tr><td><kbd>B</kbd></td><td><kbd>Esc</kbd>: back to the main menu</td><td><kbd>Esc</kbd></td></tr>
</table>
<p>A button still held when a game starts or ends does nothing more until you let it go, so the <kbd>A</kbd>
that chose <strong>Play</strong> does not also press <kbd>Enter</kbd> in the game.</p>

<h2>Beans and magic</h2>
<p>Eat <strong>five beans of the same kind in a row</strong> and that kind's magic is cast. The small beans in the
status bar show the chain so far; a bean of another kind starts a new chain (a golden bean does not break it).
Every kind also carries its own mark, so the beans can be told apart by shape as well as by colour.</p>
<table>
<tr><th>Bean</th><th>Mark</th><th>Magic</th></tr>
<tr><td><span class="bean" style="background:#cd1e23"></span> red</td><td>flame</td><td><strong>Rush</strong>: after a moment the worm races at more than twice its speed, and every bean scores 5 more. The next red bean slows it down again.</td></tr>
<tr><td><span class="bean" style="background:#f6faff"></span> pearl</td><td>ring</td><td><strong>Golden light</strong>: a light flies straight ahead from the head and turns the first bean or stone it meets into a golden bean.</td></tr>
<tr><td><span class="bean" style="background:#19a587"></span> green</td><td>cross</td><td><strong>Revive</strong>: the five oldest stones come back to life as beans.</td></tr>
<tr><td><span class="bean" style="background:#3a6cfa"></span> blue</td><td>drop</td><td><strong>Rain</strong>: a storm of about half a minute; five extra beans fall and every bean eaten in the rain scores 10 more.</td></tr>
<tr><td><span class="bean" style="background:#2d2037"></span> black pearl</td><td>bar</td><td><strong>Shorten</strong>: the worm loses half of its length.</td></tr>
<tr><td><span class="bean" style="background:#ffd232"></span> golden</td><td>star</td><td>made only by the golden light; worth 30 points and does not count in a chain.</td></tr>
</table>

<h2>Scoring</h2>
<table>
<tr><th>What</th><th>Points</th></tr>
<tr><td>a bean</td><td>5</td></tr>
<tr><td>a bean while rushing</td><td>5 more (+5 rises from the bean)</td></tr>
<tr><td>a bean in the rain</td><td>10 more (+10, or +15 while also rushing)</td></tr>
<tr><td>a golden bean</td><td>30</td></tr>
</table>
<p>Every 5,000 points bring a spare worm (1UP). The high score is kept between games; it stands at the left
of the status bar along the top of the pond, after <strong>HISCORE</strong>. The bar fades while the worm's head is
near it and is not shown before the worm starts: hold <kbd>Tab</kbd> to see it whole. Days pass as you play:
the light fades at dusk, the worm's head glows in the dark, and each new day the pond floor moves on through
the seasons. Birds, frogs and crickets are heard only in daylight.</p>

<h2>Tutorial</h2>
<p>Choose <strong>Tutorial</strong> in the main menu to watch the game play itself, with captions that show the
keys, the beans, each magic and how a game ends. Press <kbd>Esc</kbd> to leave it for the main menu at any
time.</p>

<h2>Settings</h2>
<table>
<tr><th>Setting</th><th>Choices</th></tr>
<tr><td>Speed</td><td>Slow (10 steps a second), Normal (15), Fast (20)</td></tr>
<tr><td>Sound</td><td>ON or OFF</td></tr>
<tr><td>Display</td><td>Windowed or Full Screen (also <kbd>Alt</kbd>+<kbd>Enter</kbd>)</td></tr>
</table>
<p>Click a choice to take it, or frame it with the arrow keys and press <kbd>Enter</kbd>; a right click,
<kbd>Esc</kbd>, <kbd>Backspace</kbd> or <strong>back</strong> returns to the menu. The settings and the high score are kept in
<code>~/.config/nibblestar/settings.reg</code>.</p>

<h2>Credits</h2>
<p>Pictures and sounds are made by the game's own generator. The fonts are Leckerli One by Gesine Todt and
Kaushan Script by Pablo Impallari, both under the SIL Open Font License (see the licence files beside
them).</p>
</body>
</html>
)";
}

// The match rules rewrite the request itself before a font is looked up: when one of the requested
// families has the tested name, assign with strong binding replaces that name, so a request for
// Painter goes on as one for Kaushan Script. The aliases state the same two pairs as a preference,
// placing the shipped family ahead of the asked one in the list. No font directory is listed, so
// this text maps names and does not say where the fonts lie. The XML declaration must stay the
// very first characters, because a parser rejects one that follows a blank line or a space.
std::string MakeFontsConf() {
  return R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<!-- The two face names the menus ask for, mapped to the fonts shipped beside
     the program. -->
<fontconfig>
  <match target="pattern">
    <test name="family" qual="any"><string>Kaptain Kurk</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Leckerli One</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Painter</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Kaushan Script</string></edit>
  </match>
  <alias>
    <family>Kaptain Kurk</family>
    <prefer><family>Leckerli One</family></prefer>
  </alias>
  <alias>
    <family>Painter</family>
    <prefer><family>Kaushan Script</family></prefer>
  </alias>
</fontconfig>
)";
}
