# The installed copy of docs/development.md. Its links into the source tree (patches/, cmake/,
# packaging/ and the other folders) would be broken under /usr/share/doc/zela, which holds only
# the documentation: each such link becomes the path it names, as code.
s#\[([^]]*)\]\(\.\./(LICENSE|align|appearance|bench|cmake|editor|engine|examples|fuzz|host|packaging|patches|processor|resources|scripts|tests|tools)([/#][^)]*)?\)#`\1`#g
