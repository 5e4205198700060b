// gSOAP interface without types: soapcpp2 generates from it the runtime's
// global callbacks (header and fault handling) that the two namespaced
// schema bindings leave out.
