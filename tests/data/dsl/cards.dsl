#NAME "Seed"
#INDEX_LANGUAGE "English"

cat
{the} cats
	[m1][b]cat[/b] [p]n[/p][/m]
	[m2][ex]a [i]cat[/i][/ex] [ref]dog[/ref][/m]
colo(u)r
	[c red]red[/c] [s]x.wav[/s] [url]www.x.org[/url]
