// The graphics and text toolkit: what other folders may call.
//
// Each section below belongs to one area of the toolkit and is kept in the
// .cpp file its banner names. Program-wide state shared by every subsystem
// (the event record, the language flag, the list colours, the drawing area)
// sits in the first section and is defined in toolkit/state.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>
#include "bgi/graphics.h"

/*=== shared types and program-wide state (state.cpp) ===*/
typedef unsigned char mytext;     // one glyph code: 0..163 glyphs, 200 line break, 254 list end, 255 text end
typedef unsigned char normtext;   // UTF-8 text
typedef uint16_t day_month;       // day in the low byte, month in the high byte
typedef uint32_t packed_date;     // day | month << 8 | year << 16

struct rgb_triple { int r, g, b; };

extern SDL_Event sdlev;           // the one event record of every event loop
extern int keyb_gr;               // language: 1 Greek, 0 English
extern viewporttype info;         // the current window's drawing area
extern rgb_triple bkxr, chxr, slxr;     // list texts: background, text, selection
extern rgb_triple bkxr1, chxr1, slxr1;  // their saved copies, restored by windows on return
extern char path_name[1024];      // the program folder, ending in '/' (at most 799 bytes used)
extern char user_path[512];       // the home folder, ending in '/'
// Scratch buffers: shared, never holding a value from one call to the next.
extern char file_1[1024], file_2[1024];   // paths
extern char str1024[1024], str1kb[1386];  // texts
extern char big_char[8192];               // texts and command lines

/*=== mytext encoding and UTF-8 conversion (encoding.cpp) ===*/
// mytext codes: 0..42 ASCII non-letters, 43..68 A-Z, 69..94 a-z, 95..163 the
// Greek letters (capitals, final sigma, small letters), 200 line break,
// 254 list end, 255 text end. Codes 164..199 and 201..253 have no glyph.
enum : mytext {
  MY_SPACE = 0, MY_ASTERISK = 10, MY_COMMA = 12, MY_MINUS = 13, MY_DIGIT0 = 16,
  MY_BAR = 40, MY_GREEK_FIRST = 95, MY_GREEK_LAST = 163,
  MY_NEWLINE = 200, MY_LIST_END = 254, MY_END = 255
};

// One Greek letter: its two UTF-8 bytes b0 b1 folded into one key,
// (signed b0) * 256 + (signed b1) kept to 16 bits, so that b0 = (key >> 8) + 1
// and b1 = key & 255; code is 95 + the entry's index.
struct greek_letter_pair { int16_t key; uint16_t code; };
extern greek_letter_pair unico[69];   // filled once at start-up from GrUni.txt

int16_t unico_key(unsigned char b0, unsigned char b1);   // the key of two UTF-8 bytes
int unico_lookup(int16_t key);        // code 95..163 of the first entry with this key, -1 when none
// Reads the 138 bytes of path_name + "GrUni.txt" into unico. Returns 0 when
// the file cannot be opened (the caller reports it), 1 otherwise; a read
// error is printed with perror and the table kept as read.
int load_unico(void);

// UTF-8 to mytext; dst NULL converts src in place. Returns the glyphs written
// (the closing 255 not counted); 0 with src unchanged when out of memory.
// dst needs strlen(src) + 1 bytes.
int normtext_tomy(normtext *src, mytext *dst);
inline int normtext_tomy(char *src, mytext *dst) { return normtext_tomy(reinterpret_cast<normtext *>(src), dst); }
int normtext_tomy(const char *src, mytext *dst);   // dst must not be NULL
// mytext to UTF-8, at most n bytes then a NUL (dst needs n + 1 bytes).
// Returns the index in src of the first glyph not converted.
int mytext_tonorm(const mytext *src, normtext *dst, int n);
inline int mytext_tonorm(const mytext *src, char *dst, int n) { return mytext_tonorm(src, reinterpret_cast<normtext *>(dst), n); }
int mytext_toclipboard(const mytext *s);   // UTF-8 bytes placed on the clipboard, 0 on failure
int real_strlen(const normtext *s);        // glyphs that normtext_tomy makes of s
inline int real_strlen(const char *s) { return real_strlen(reinterpret_cast<const normtext *>(s)); }
double convert_str(int16_t n, const mytext *s);   // the number in the first n glyphs of s


/*=== mytext string helpers and search fold (strings.cpp) ===*/
// normdeigma, inp_mem_ghost and convertinp_strstr are in hit_search.cpp.
extern mytext normdeigma[22];          // the notes editor's search sample, at most 20 glyphs
extern unsigned char *inp_mem_ghost;   // hit mask of the last successful convertinp_strstr, or NULL

int mystrcpy(mytext *dst, const mytext *src);              // glyphs copied; writes the 255
int mystrcpy_lim(mytext *dst, const mytext *src, int n);   // at most n glyphs; dst needs n + 1 bytes
int mystrcmp(const mytext *a, const mytext *b);            // 0 equal, 1 otherwise (no ordering)
int mystrstr(const mytext *hay, const mytext *needle);     // 1 when needle occurs in hay
void atona(mytext *s);                 // the search fold: no small letters, no accents
// The notes editor's search: asks for the sample when ask != 0, marks every
// hit of normdeigma in text. Returns the mask (text length + 1 bytes, 1 inside
// a hit), also kept in inp_mem_ghost, or NULL when nothing was found.
unsigned char *convertinp_strstr(int16_t ask, const mytext *text, int16_t unused,
                                 uint16_t *hits, int16_t *first);
// Index of the first item of a 254-closed list equal to key; -1 empty list,
// -2 empty key, -3 none equal.
int mypolystr(const mytext *list, const mytext *key);
int Start_strstr(const char *str, const char *prefix);   // 1 when str begins with prefix
void fill_char(char *buf, int n, const char *s);         // n copies of s[0], then a NUL


/*=== bitmap fonts and the font registry (fonts.cpp) ===*/
// A font file (Fonts/<name>, little-endian): u32 block size S, 164 glyph
// headers of 12 bytes (key char, reserved, i16 width, i16 height, 2 reserved,
// u32 byte offset into the block), then the S-byte pixel block. A glyph is
// width x height u32 pixels, rows from the top; 0 is transparent, the low
// byte of any other pixel is its coverage (bits 16-23 red, 8-15 green, 0-7
// blue for the renderers that draw a font in its own colours).
constexpr int FONT_SLOTS = 48;     // font_slot: 0..47
constexpr int FONT_GLYPHS = 164;   // glyph codes 0..163 of mytext

struct glyph_record {
  unsigned char key_char;   // the byte that stands for the glyph in C strings ('*': none)
  int16_t width, height;    // in pixels
  uint32_t *pixels;         // first pixel, inside the slot's pixel block
};

// Slot s holds records 0..163 of font s (record 164 stays zero); a slot
// pointer such as gouv is the address of its record 0, myfont[s].
extern glyph_record myfont[FONT_SLOTS][FONT_GLYPHS + 1];
extern int16_t myfont_wid[FONT_SLOTS];    // widest glyph of each slot, never below 0
extern int16_t myfont_hei[FONT_SLOTS];    // line height of each slot
extern char myfont_name[FONT_SLOTS][30];  // display name, ASCII
extern char myfont_file[FONT_SLOTS][30];  // file name in Fonts/
extern uint32_t *mem_Font[FONT_SLOTS];    // pixel block of each slot (owned by start-up)
extern glyph_record *souv;    // slot 0: message boxes, C-string renderers, key characters
extern glyph_record *nouv;    // slot 1: message-box titles
extern glyph_record *sarial;  // slot 9: tooltips
extern glyph_record *gouv;    // current font of the renderers without a font argument

// The font-name list of the font chooser.
struct font_list_record {
  uint16_t max_glyphs;   // glyph count of the longest font name
  uint16_t byte_count;   // bytes of the list, every name's 255 included, the closing 254 not
  mytext title[36];      // the chooser's caption
  mytext *list;          // mytext_list: the 48 names in slot order, each ended by 255, then 254
  mytext chosen[24];     // the name last chosen; 255 (empty) at start-up
  int16_t sort_flag;     // 1 sorted, 0 slot order
};
extern font_list_record dbfnt;
extern mytext *synolo_fnts;   // the list's heap block
extern int size_fnts;         // its capacity in bytes (256 before the list is built)

// Loads Fonts/<file> of the program folder into slot `slot` and sets
// myfont_wid[slot]. Returns the pixel block (the caller owns it) or NULL;
// a file whose glyphs reach outside the block, or with negative sizes, is
// a failure and leaves the slot as it was.
uint32_t *pro_lumetafont(int slot, const char *file);
uint32_t *prosouv();          // Fonts/MySouv.dat into slot 0's records (not its myfont_wid)
int info_dbfnt();             // builds dbfnt's list; 1, or 0 when out of memory

// The three start-up steps of the font registry, in this order:
void build_font_table();      // names, line heights, fixed pointers; blocks marked empty
int load_font_files();        // loads all 48 slots (every one tried); 1 when all loaded
int build_font_list();        // info_dbfnt and the caption; message box and 0 when out of memory
void free_font_table();       // frees the list and every loaded block (common exit)

/*=== text renderers (render.cpp) ===*/
// None of them clips. mytext renderers stop at the first code above 163 and
// never refresh; the _outdarun_ limits are exclusive (x + width <= xmax),
// the _outmystr_ ones inclusive (x + width - 1 <= xmax). Pixels are blended
// fg over bg by their coverage. Those with a font argument point gouv at it
// for the call; the others draw in gouv as they find it (first arg unread).
void _outdarun_col(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax);  // chxr over bkxr
void _outdarun_colxr(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax,
                     const rgb_triple *fg, const rgb_triple *bg);
void _outdarun_center_col(int font, const mytext *s, uint16_t x1, uint16_t y, uint16_t x2);
void _outdarun_colsel(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax);  // on a slxr line
void _outmystr_col(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax,
                   const rgb_triple *fg, const rgb_triple *bg);
// Centred in the box: 0 nothing drawn (box too small or empty text),
// 1 a glyph was cut off at x2, 2 the whole line was drawn.
int _outmystr_center_col(int font, const mytext *s, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                         const rgb_triple *fg, const rgb_triple *bg);
// rgb over what is on the screen; coverage below threshold (0..255) counts as none.
void _outmystr_col_transp(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax,
                          const rgb_triple *rgb, short threshold);
// Draws glyph g with its top-left at (left, top), each pixel fg over bg by its
// coverage (the low byte); transparent pixels (0) are left alone; no refresh.
// Every renderer, text box and field draws its glyphs through this.
void _draw_glyph_blended(const glyph_record &g, int left, int top, const rgb_triple &fg, const rgb_triple &bg);

// C-string renderers: ASCII (greek 0) or Greek spelled in Latin letters, a
// vowel followed by an apostrophe taking its accent; they wrap at info's
// right edge and stop at its bottom, returning 0 there or for an empty text,
// otherwise the top of the last line. Slot 0 (souv, lines 18) or slot 1
// (nouv, lines 26). A leading underscore means no refresh.
int outsouv(int x, int y, const char *text, int greek);       // the font's own colours
int outnoto(int x, int y, const char *text, int greek);
int outnoto_big(int x, int y, const char *text, int greek, int sx, int sy);  // magnified; returns 1
int outnoto_sma(int x, int y, const char *text, int greek);   // half size; returns 1
int outnoto_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
int outsouv_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
int _outnoto_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
int _outsouv_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
// Each glyph on a whole line cell in sel.
int outnoto_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                   const rgb_triple *sel);
int outsouv_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                   const rgb_triple *sel);
int _outnoto_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                    const rgb_triple *sel);
int _outsouv_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                    const rgb_triple *sel);

/*=== word-wrapped text boxes (textbox.cpp) ===*/
// A long mytext text wrapped into a box in gouv. The layout pieces are shared
// with the scrolling text panes (dialogs/panes.cpp).
struct glyph_place { int32_t x, y; };   // top-left pixel of a glyph
// Entry i: where glyph i is drawn (a line break: where its line ended);
// entry n of an n-glyph text: just behind the last glyph.
typedef std::vector<glyph_place> position_table;

struct wrap_metrics { int widest, height; };   // of glyphs 0..163, in pixels
wrap_metrics wrap_metrics_of(const glyph_record *font);
// Ends the text at the first 255, at index maxlen, or at the first code above
// 163 other than 200: writes 255 there and returns that index (the length).
int cut_wrapped_text(mytext *s, int maxlen);
// Where the back-walk over a word that crosses the right edge stops: the text
// boxes look back to the previous blank only, the panes also to a line break.
enum class word_start { after_blank, after_blank_or_break };
// Lays out glyphs 0..n-1 of s from (left, top): a glyph fits while x + width
// <= right - 2; a word that does not fit moves whole to the next line unless
// it began the text or is longer than `capacity` glyphs (then it is split).
// pos gets n + 1 entries.
void wrap_layout(const mytext *s, int n, int left, int top, int right, int line_height, int capacity,
                 word_start rule, const glyph_record *font, position_table &pos);
// Draws glyphs from..n-1 at their places, blended fg over bg; line breaks
// draw nothing and the first glyph at or below y = limit ends the drawing.
void draw_wrapped(const mytext *s, int from, int n, const position_table &pos, int limit,
                  const glyph_record *font, const rgb_triple *fg, const rgb_triple *bg);
// The marks of hidden text, one-pixel lines in the current colour in the
// column m .. m + 9: the up arrow spans rows tip .. tip + 11, the down arrow
// rows tip - 10 .. tip.
void hidden_text_arrow_up(int m, int tip);
void hidden_text_arrow_down(int m, int tip);

// The text (cut in place as above) inside the frame (x1, y1)-(x2, y2), from
// the start of the line that holds glyph `first`; no refresh. _txt_show also
// marks hidden text with arrows in the column x2 + 6 .. x2 + 15, wiping an
// unused arrow place with markbg.
void _txt_show(mytext *s, uint16_t first, short x1, short y1, short x2, short y2, uint16_t maxlen,
               const rgb_triple *fg, const rgb_triple *bg, const rgb_triple *markbg);
void _field_txt_show(mytext *s, short first, short x1, short y1, short x2, short y2, short maxlen,
                     const rgb_triple *fg, const rgb_triple *bg);

/*=== area fills and the closing wipe (fills.cpp) ===*/
// Rectangles are inclusive on all four sides unless a width and height are
// given. Every fill makes its colour the current drawing colour (COLOR of the
// channels), which stays current afterwards. Pixels outside the window are
// left to _putpixel to drop. A leading underscore: no refresh at the end.
void areacls(int x1, int y1, int x2, int y2, int r, int g, int b);
void _areacls(int x1, int y1, int x2, int y2, int r, int g, int b);
void bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour);
void _bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour);
void qcls(int r, int g, int b);            // (0, 0)..(info.right, info.bottom), refreshes
void cls();                                // the drawing area `info` in dbbkxr, refreshes
// Blends (r, g, b) at alpha/255 over x..x+w-1 x y..y+h-1 of the screen; no refresh.
void _transp_fill(int x, int y, int w, int h, int r, int g, int b, int alpha);
// The closing wipe of dialogs: a clockwise inward spiral, refreshed now and then.
void fidicls(int x1, int y1, int x2, int y2, int r, int g, int b);
// A diagonal animated fill of x..x+w-1 x y..y+h-1, refreshed now and then.
void efecls(int x, int y, int w, int h, int r, int g, int b);

/*=== icons (icons.cpp) ===*/
// An icon block (.ico file and memory alike): u32 width, u32 height, then
// width*height pixels 0xAARRGGBB, rows from the top. The same layout as a
// getimage buffer, so putimage takes an icon as it is.
// A 16-bit block (.icw): u16 width, u16 height, u16 pixels; bit 15 opaque,
// red = q >> 7, green = (q >> 3) & 0x7F, blue = (q & 0x1F) << 2 of q = p & 0x7FFF.
// Loaders return a malloc'ed block that the caller frees (or holds in an icon_ptr).
struct block_free { void operator()(void *p) const noexcept; };   // free() of a malloc'ed block
using icon_ptr = std::unique_ptr<uint32_t, block_free>;
using icon16_ptr = std::unique_ptr<uint16_t, block_free>;

// NULL on failure: a missing, unreadable, short or corrupt file shows the
// message box 6 - keyb_gr with the path; no memory is silent. The int has no effect.
uint32_t *icontomem(const char *path, int unused = 255);
// NULL on failure; an unreadable file prints "File Read Problem !" (no box).
uint16_t *icWtomem(const char *path);

// Icon pixel (c, r) goes to (x + c, y + r). puticon/putNOTicon draw alpha > 128,
// _puticon alpha >= 128; NOT inverts each channel. The int has no effect.
int puticon(int x, int y, const uint32_t *icon, int unused = 255);
int _puticon(int x, int y, const uint32_t *icon, int unused = 255);
int putNOTicon(int x, int y, const uint32_t *icon);
int _putNOTicon(int x, int y, const uint32_t *icon);
// Alpha 255 as is, 0 skipped, others blended over the screen pixel; no refresh.
int _realputicon(int x, int y, const uint32_t *icon);
// Alpha 255 as is, 0 skipped, others blended over the fixed colour bg.
void Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
void _Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
void RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);   // icon inverted first
void _RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
// Loads, draws with _realputicon, frees; refreshes even when loading failed.
void My_readimagefile(const char *path, int x, int y);
int puticW(int x, int y, const uint16_t *icon16);                    // opaque pixels, refreshes
void fontoicW(int x, int y, int r, int g, int b, const uint16_t *icon16);  // transparent pixels in (r, g, b)

// BMP pixel data (the last w*h*4 bytes of a file of file_size bytes, rows
// bottom-up) to an icon file beside it, ".bmp" -> ".ico"; 1 on success, 0 on failure.
int bmptodisk(char *path, int file_size, int w, int h);      // each word v -> (v >> 8) | (v << 24)
int bmptodisk_new(char *path, int file_size, int w, int h);  // words copied unchanged
int Wbmptodisk(char *path, int file_size, short w, short h); // 16-bit words to ".icw"

/*=== index sorting (sorting.cpp) ===*/
// Name key: glyph j of the name in word j / 8 at byte 7 - j % 8, so each word
// reads as a big-endian run of 8 glyphs. Keys compare word by word, unsigned.
struct sort_key24 { uint64_t w[3]; };
// Packs the first 24 glyphs of name (stopping at the first code above 163);
// with keyb_gr 1 accents and the final sigma are folded, small letters kept.
sort_key24 make_sort_key24(const mytext *name);

// In-place quicksorts (middle pivot, Hoare partition) carrying the row
// numbers along with every exchange. pro_ sorts 0..n-1, qui_ lo..hi inclusive.
void pro_sort_24b(sort_key24 *keys, uint16_t *rows, int n);
void qui_sort_24b(sort_key24 *keys, uint16_t *rows, int lo, int hi);
void pro_sort_uint(uint32_t *keys, uint16_t *rows, int n);
void qui_sort_uint(uint32_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_shoint(int16_t *keys, uint16_t *rows, int n);
void qui_sort_shoint(int16_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_int(int32_t *keys, uint16_t *rows, int n);
void qui_sort_int(int32_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_ulong(uint64_t *keys, uint16_t *rows, int n);
void qui_sort_ulong(uint64_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_signedlong(int64_t *keys, uint16_t *rows, int n);
void qui_sort_signedlong(int64_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_double(double *keys, uint16_t *rows, int n);
void qui_sort_double(double *keys, uint16_t *rows, int lo, int hi);
void pro_sort_usint(uint16_t *keys, int n);
void qui_sort_usint(uint16_t *keys, int lo, int hi);


/*=== hover tooltips (tooltips.cpp) ===*/
// One tooltip at a time: a yellow box with a red frame and black text in font
// slot 9. mem_small holds the screen under it (NULL when none is shown);
// every caller keeps its corner in hdhlpxt/hdhlpyt.
extern void *mem_small;
extern uint16_t hdhlpxt, hdhlpyt;
// Shows the UTF-8 text near (x, y); the corner used goes to *xout, *yout
// (left untouched when there is no room below). The text may be str1024.
void show_help(const char *text, uint16_t x, uint16_t y, uint16_t *xout, uint16_t *yout);
// Puts the saved screen back at (x, y) and refreshes; nothing when none is shown.
void hide_help(uint16_t x, uint16_t y);

/*=== mouse-driven moving and resizing (rubber.cpp) ===*/
// Rubber bands, called while the button that pressed a move or resize control
// is held: each waits for its release, follows the pointer inside `info` and
// ends at the next press, whose position counts. The screen is left as it was.
// 1 done (the corners written), -1 no memory (message box, nothing written).
int change_pos(int *x1, int *y1, int *x2, int *y2);   // moves; the size stays
int change_dim(int x1, int y1, int *x2, int *y2);     // the bottom-right corner
int change_hei(int x1, int y1, int x2, int *y2);      // the bottom edge; empties the queue at the end
// Picks a new rectangle: an icon follows the pointer to the top-left corner
// (press), then a band is dragged to the bottom-right corner (press).
// 1 both corners written (the second taken right of and below the first,
// then clamped into info); 0 no band was drawn, the first
// corner in both; -1 an icon or a buffer could not be had (a line on
// standard output; the first corner may be written).
int pontik_rec(int *x1, int *y1, int *x2, int *y2);
// One reading of a thumb drag into sdlev: the next event (waited for when
// `wait`, else only one already queued) and the pointer motions queued behind
// it are run through, each moving *y to its position; a button release moves
// *y and ends the reading with true. An event of another kind is taken and
// leaves *y as it was; so does an empty queue when not waiting.
bool read_drag_pointer(int *y, bool wait);
// Every screen save of the rubber bands and of the font chooser comes from
// here. Test seam: window_alloc_fail_at = k makes the k-th call from now
// return NULL (0 = never).
void *window_alloc(size_t n);
extern int window_alloc_fail_at;
using save_ptr = std::unique_ptr<unsigned char, block_free>;   // holds a window_alloc block

/*=== font chooser window (font_chooser.cpp) ===*/
// The modal list of the font names, each in its own font. Result: the chosen
// slot (its name copied into `chosen` and put on the clipboard), -1 closed
// without a choice, -2 Escape. With allow_unload a confirmed deletion also
// returns the slot, with chosen[0] = 255. The place is kept for the next opening.
int fonts_show(const char *title_utf8, const mytext *names, mytext *chosen, uint16_t nbytes, uint16_t maxlen,
               const mytext *title, int16_t *sort_flag, int16_t allow_unload, const rgb_triple *fg,
               const rgb_triple *bg, const rgb_triple *sel);
// The window's width for names of maxlen glyphs in the widest font.
int fonts_show_width(int maxlen);
// Its remembered top-left corner; (0, 0) places it in the middle of `info`.
struct font_chooser_place { uint16_t xt; int yt1; };
extern font_chooser_place fonts_show_place;

/*=== console and time-text helpers (console.cpp) ===*/
extern int my_esc;          // set by inp_numb when a token holds the escape character
extern time_t loctime;      // the time last taken by what_time
extern struct tm *diary;    // the last broken-down local time of what_time / what_mytime

int64_t inp_numb(void);     // a signed number typed on standard input
void gotoxy(int x, int y);  // column x, row y
void clrscr(void);
// The date and time as text (UTF-8; Greek when keyb_gr): at most 35 bytes + NUL.
void what_time(char *buf);
void what_mytime(time_t t, char *buf);
