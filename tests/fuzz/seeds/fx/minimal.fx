float a;
glsl vertex V {{ void main(){} }}
glsl fragment F {{ void main(){} }}
technique T { pass P { vertex = V; fragment = F; } }
