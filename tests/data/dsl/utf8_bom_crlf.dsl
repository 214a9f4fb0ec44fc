#NAME "BOM"

word
	\[x\] {{c}} [trn]t[/trn]
last
	no end